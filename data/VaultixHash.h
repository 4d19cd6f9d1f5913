#pragma once
// Name lookup of an archive's directory: a two-byte Pearson hash into a
// fixed number of buckets, each a short list searched in order.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct VaultixEntry;

class CVaultixHash {
 public:
  explicit CVaultixHash(uint16_t bucketCount);
  ~CVaultixHash() = default;
  CVaultixHash(const CVaultixHash&) = delete;
  CVaultixHash& operator=(const CVaultixHash&) = delete;

  // Init, then Add for every entry of the list that starts at `first`;
  // false when memory for a bucket runs out (the hash is then empty).
  bool Build(const VaultixEntry* first);
  // A fresh mixing table and empty buckets.
  bool Init();
  // Bucket of an upper-cased name.
  uint32_t Hash(std::string_view name) const;
  bool Add(std::string_view name, const VaultixEntry* entry);
  bool AddToBucket(uint32_t bucket, const VaultixEntry* entry);
  // First entry whose name matches, ignoring case; null when absent.
  const VaultixEntry* Find(std::string_view name) const;
  const VaultixEntry* FindInBucket(uint32_t bucket, std::string_view name) const;
  void Free();

  uint16_t BucketCount() const { return bucketCount_; }
  // Uses this mixing table from now on instead of a fresh one at each Init
  // (tests pin it to check the hash).
  void PinMixingTable(const std::array<uint8_t, 256>& table) {
    mix_ = table;
    pinned_ = true;
  }

 private:
  void FillPermutation();
  bool AllocBuckets();

  std::vector<std::vector<const VaultixEntry*>> buckets_;
  std::array<uint8_t, 256> mix_{};
  uint16_t bucketCount_;
  bool pinned_ = false;
};
