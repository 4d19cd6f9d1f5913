/*
 * Finds directory entries by name through a table of buckets that hold pointers into the caller's
 * entry list. The entries are not copied, so the list must outlive the table or be dropped with
 * Free first. Init draws the mixing table and then empties the buckets, because a changed mixing
 * table would send old names to other buckets. Hash works on the bytes as given while Find
 * compares without case, so names must be upper-cased on both sides to meet in one bucket.
 */
#include "data/VaultixHash.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <random>

#include "data/Vaultix.h"
#include "platform/Paths.h"

CVaultixHash::CVaultixHash(uint16_t bucketCount) : bucketCount_(bucketCount == 0 ? 1 : bucketCount) {}

bool CVaultixHash::Build(const VaultixEntry* first) {
  if (!Init()) return false;
  for (const VaultixEntry* e = first; e; e = e->next) {
    if (!Add(e->name, e)) {
      Free();
      return false;
    }
  }
  return true;
}

bool CVaultixHash::Init() {
  FillPermutation();
  return AllocBuckets();
}

// The table only serves lookups in memory, so it may differ from run to run;
// a true permutation spreads names better than raw generator bytes.
void CVaultixHash::FillPermutation() {
  if (pinned_) return;
  std::iota(mix_.begin(), mix_.end(), 0);
  std::random_device rd;
  std::minstd_rand gen(rd());
  std::shuffle(mix_.begin(), mix_.end(), gen);
}

bool CVaultixHash::AllocBuckets() {
  try {
    std::vector<std::vector<const VaultixEntry*>> fresh(bucketCount_);
    buckets_.swap(fresh);
  } catch (const std::bad_alloc&) {
    buckets_.clear();
    return false;
  }
  return true;
}

uint32_t CVaultixHash::Hash(std::string_view name) const {
  if (name.empty()) return 0;
  uint8_t h1 = static_cast<uint8_t>(name[0]);
  // Starts one above h1 and wraps from 255 to 0. As the shuffled table is a permutation, two
  // unequal bytes mixed with the same c stay unequal, so the halves never coincide.
  uint8_t h2 = static_cast<uint8_t>(h1 + 1);
  for (size_t i = 1; i < name.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(name[i]);
    h1 = mix_[h1 ^ c];
    h2 = mix_[h2 ^ c];
  }
  // The constructor turns a count of 0 into 1, so this never divides by zero. With 1000 buckets
  // "A" skips the loop and gives 65 * 256 + 66 = 16706, bucket 706.
  return (static_cast<uint32_t>(h1) * 256u + h2) % bucketCount_;
}

bool CVaultixHash::Add(std::string_view name, const VaultixEntry* entry) { return AddToBucket(Hash(name), entry); }

bool CVaultixHash::AddToBucket(uint32_t bucket, const VaultixEntry* entry) {
  // Before Init and after Free there are no buckets, so every add is refused here.
  if (bucket >= buckets_.size()) return false;
  try {
    buckets_[bucket].push_back(entry);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const VaultixEntry* CVaultixHash::Find(std::string_view name) const { return FindInBucket(Hash(name), name); }

const VaultixEntry* CVaultixHash::FindInBucket(uint32_t bucket, std::string_view name) const {
  if (bucket >= buckets_.size()) return nullptr;
  for (const VaultixEntry* e : buckets_[bucket])
    if (platform::EqualsNoCase(e->name, name)) return e;
  return nullptr;
}

// Swapping with a temporary gives the memory back; clear() would keep the outer vector's capacity.
void CVaultixHash::Free() { std::vector<std::vector<const VaultixEntry*>>().swap(buckets_); }
