#include "SettingsData.h"

#include <cmath>

CSettingsData* g_pSettings = nullptr;

CSettingsData::CSettingsData() : tolerance(0.02), polylineWidth(0.1), polylineColor(0x5BADFF) {}

AcCmColor CSettingsData::GetAcCmColor() const {
  AcCmColor color;
  color.setRGB(static_cast<Adesk::UInt8>(polylineColor & 0xFF),
               static_cast<Adesk::UInt8>((polylineColor >> 8) & 0xFF),
               static_cast<Adesk::UInt8>((polylineColor >> 16) & 0xFF));
  return color;
}

bool CSettingsData::ReplaceUnusableFields() {
  const CSettingsData defaults;
  bool replaced = false;
  if (!IsUsableTolerance(tolerance)) {
    tolerance = defaults.tolerance;
    replaced = true;
  }
  if (!IsUsableWidth(polylineWidth)) {
    polylineWidth = defaults.polylineWidth;
    replaced = true;
  }
  return replaced;
}

bool IsUsableTolerance(double value) { return std::isfinite(value) && value >= 0.0; }

bool IsUsableWidth(double value) { return std::isfinite(value); }
