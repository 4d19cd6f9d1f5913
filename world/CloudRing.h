#pragma once
// The ring of clouds drifting over the view. Built by the clouds issue; the
// terrain makes and deletes it with the map size and keeps its parameters.
#include <array>

class CCloudRing {
 public:
  CCloudRing(int a, int b, int c, int d, int e, int f) : params_{a, b, c, d, e, f} {}
  const std::array<int, 6>& Params() const { return params_; }

 private:
  std::array<int, 6> params_;
};
