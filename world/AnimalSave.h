#pragma once
// What the wild animals keep beyond their object records: the frame each
// dive began, in the saved-game block.
#include <cstdint>
#include <functional>

class CGameMap;
class CGameObject;
struct MapSaveExtension;

void AnimalSave_Fill(const CGameMap& world, MapSaveExtension* ext);
void AnimalSave_Apply(CGameMap& world, const MapSaveExtension& ext, const std::function<CGameObject*(uint16_t)>& find);
