/*
 * Keeps the page pool and the triangular numbers in function-local statics that start empty. Until
 * PathPool_Alloc and Tri_BuildTable have run, PathPool_Page gives null and Tri_At 0; Tri_PairIndex
 * works without the table.
 */
#include "data/PathNodePool.h"

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<uint8_t[]>>& Pages() {
  static std::vector<std::unique_ptr<uint8_t[]>> pages;
  return pages;
}
std::vector<uint32_t>& Tri() {
  static std::vector<uint32_t> t;
  return t;
}
}  // namespace

void PathPool_Alloc() {
  auto& pages = Pages();
  pages.clear();
  pages.reserve(kPathPoolPages);
  for (int i = 0; i < kPathPoolPages; ++i) pages.push_back(std::make_unique<uint8_t[]>(kPathPoolPageSize));
}

void PathPool_Free() { Pages().clear(); }

// The pointer holds only until the next PathPool_Alloc or PathPool_Free.
uint8_t* PathPool_Page(int i) {
  auto& pages = Pages();
  return i >= 0 && i < int(pages.size()) ? pages[i].get() : nullptr;
}

void Tri_BuildTable() {
  auto& t = Tri();
  t.assign(kTriLast + 1, 0);
  if (kTriLast >= 1) t[1] = 1;
  for (int n = 2; n <= kTriLast; ++n) t[n] = t[n - 1] + uint32_t(n);
}

uint32_t Tri_At(int n) {
  const auto& t = Tri();
  return n >= 0 && n < int(t.size()) ? t[n] : 0;
}

uint32_t Tri_PairIndex(int x, int y) {
  const int64_t k = 32767 - int64_t(x);
  if (k < 0 || k > kTriLast || y < 0 || y > kTriLast) return 0;
  // For x = 32766 and y = 2, k is 1, n is 3 and the key 6 - 2 = 4.
  const int64_t n = k + y;
  if (n <= kTriLast && !Tri().empty()) return Tri()[n] - uint32_t(y);
  const int64_t key = n * (n + 1) / 2 - y;
  return key > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(key);
}
