#pragma once
// Writer of the creature crossing table file, the layout Genetic_ReadFile reads.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "data/GeneticTable.h"

namespace data {

std::vector<uint8_t> Genetic_Encode(const CGeneticTable& table);
bool Genetic_WriteFile(const std::filesystem::path& path, const CGeneticTable& table);

}  // namespace data
