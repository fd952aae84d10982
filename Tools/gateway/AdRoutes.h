// The advertising host's banner route on the local gateway:
//   GET /ads/banner?size=320x50|300x250&unit=...  ->  a plain PNG banner
// Other sizes answer 404 (no ad to show).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "LocalGateway.h"

namespace gateway {

void addAdRoutes(LocalGateway& gateway);
// The PNG of a plain banner of that size in points (drawn at scale 2).
std::string bannerPng(int width, int height);
// An RGB PNG of width x height pixels, each from the function (x, y).
using PixelFunction = std::function<std::array<unsigned char, 3>(int x, int y)>;
std::string rgbPng(int width, int height, const PixelFunction& pixel);

}  // namespace gateway
