#pragma once
// The user's three settings: the engine's tolerance, the width and the colour of the
// output polyline. The current record is g_pSettings; its file is written and read by
// CAppContext::SaveSettings and CAppContext::LoadSettings.
#include <windows.h>

#include <boost/serialization/access.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include "dbcolor.h"

class CSettingsData {
 public:
  // 0.02, 0.1 and 0x5BADFF.
  CSettingsData();

  // True colour from the lowest (red), second (green) and third (blue) byte.
  AcCmColor GetAcCmColor() const;

  // Sets each field the engine cannot use (see the checks below) to its default; true when
  // one was set.
  bool ReplaceUnusableFields();

  double tolerance;
  double polylineWidth;
  COLORREF polylineColor;  // 0x00BBGGRR; the highest byte is not used for the output

 private:
  friend class boost::serialization::access;

  template <class Archive>
  void save(Archive& ar, const unsigned int /*version*/) const {
    ar << tolerance << polylineWidth << polylineColor;
  }

  template <class Archive>
  void load(Archive& ar, const unsigned int /*version*/) {
    LoadWhole(ar, tolerance);
    LoadWhole(ar, polylineWidth);
    LoadWhole(ar, polylineColor);
  }

  // A file cut inside a field would leave part of its bytes in the target: read into a
  // copy, so the field either takes the whole value or keeps the one it had.
  template <class Archive, class T>
  static void LoadWhole(Archive& ar, T& field) {
    T value = field;
    ar >> value;
    field = value;
  }

  BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The engine's point order and its output need finite numbers, and a tolerance of at least 0.
bool IsUsableTolerance(double value);
bool IsUsableWidth(double value);

static_assert(sizeof(COLORREF) == 4, "the colour is a 32-bit field of the settings file");

// Class information in the file (tracking flag and version 0), never tracked: the record
// is never saved through a pointer.
BOOST_CLASS_IMPLEMENTATION(CSettingsData, boost::serialization::object_class_info)
BOOST_CLASS_TRACKING(CSettingsData, boost::serialization::track_never)
BOOST_CLASS_VERSION(CSettingsData, 0)

// Made and owned by the current application context.
extern CSettingsData* g_pSettings;
