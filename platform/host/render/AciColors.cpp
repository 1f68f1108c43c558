/*
 * Turns colour numbers and entity colours into RGB values for painting. ResolveColor settles
 * by-layer and by-block colours from the two RGB values its caller passes in, takes true colours
 * as they are, and sends the rest to AciToRgb. That one reads small tables for the ends of the
 * index range and computes the hues between them.
 */
#include "AciColors.h"

#include <cmath>

namespace {

// Hues 10 to 249 come in groups of ten, 15 degrees apart: pairs of a full and a
// half-saturated colour at five falling brightnesses.
COLORREF HueColor(int index) {
  static const double kValue[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  int group = (index - 10) / 10;
  int k = (index - 10) % 10;
  double hue = group * 15.0;
  double v = kValue[k / 2];
  double s = (k % 2 == 0) ? 1.0 : 0.5;
  // Hue, saturation and brightness to RGB: c is the strongest channel and x the second one within
  // a 60-degree sector, before m lifts all three. Index 31 has group 2 and k 1, so hue 30, v 1 and
  // s 0.5; then c is 0.5, x 0.25 and m 0.5, which gives RGB(255, 191, 128).
  double c = v * s;
  double h = hue / 60.0;
  double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  double m = v - c;
  auto byte = [](double u) { return static_cast<BYTE>(std::lround(u * 255.0)); };
  return RGB(byte(r + m), byte(g + m), byte(b + m));
}

}  // namespace

COLORREF AciToRgb(int index) {
  static const COLORREF kFirst[10] = {RGB(255, 255, 255), RGB(255, 0, 0),   RGB(255, 255, 0),
                                      RGB(0, 255, 0),     RGB(0, 255, 255), RGB(0, 0, 255),
                                      RGB(255, 0, 255),   RGB(255, 255, 255), RGB(128, 128, 128),
                                      RGB(192, 192, 192)};
  static const COLORREF kGrays[6] = {RGB(51, 51, 51),    RGB(91, 91, 91),    RGB(132, 132, 132),
                                     RGB(173, 173, 173), RGB(214, 214, 214), RGB(255, 255, 255)};
  if (index >= 1 && index <= 9) return kFirst[index];
  if (index >= 10 && index <= 249) return HueColor(index);
  if (index >= 250 && index <= 255) return kGrays[index - 250];
  return kFirst[7];
}

COLORREF ResolveColor(const AcCmColor& color, COLORREF layerColor, COLORREF blockColor) {
  if (color.isByLayer()) return layerColor;
  if (color.isByBlock()) return blockColor;
  if (color.isByColor()) return RGB(color.red(), color.green(), color.blue());
  return AciToRgb(color.colorIndex());
}
