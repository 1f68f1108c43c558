// Sampling of a plane group's curves and the group's distance tolerance FuzzParam.
#include "CurveSampling.h"

#include <algorithm>
#include <boost/format.hpp>
#include <cmath>
#include <limits>
#include <memory>

#include "DebugTrace.h"
#include "RunData.h"
#include "SettingsData.h"
#include "ShowMessage.h"
#include "dbents.h"

CQvrEntityContainer::CQvrEntityContainer(const EntityCopy* copy, SampleList* samples,
                                         double searchRadius)
    : copy(copy), neighbours(nullptr), samples(samples), searchRadius(searchRadius) {}

CQvrEntityContainer::~CQvrEntityContainer() {
  delete samples;
  delete neighbours;
}

namespace {

// ceiling(length / step) + 1 as a signed 32-bit count. A step of 0 or a quotient past the
// count's range has no count: such a curve gets its two end points, or one sample when it
// has no length, so that no sampling loop runs on without end.
int SampleCount(double length, double step) {
  // Rounded to double, so that x87 registers give the counts SSE gives.
  volatile double roundedQuotient = length / step;
  const double quotient = roundedQuotient;
  const double limit = static_cast<double>(std::numeric_limits<int>::max() - 1);
  if (step > 0.0 && quotient >= 0.0 && quotient <= limit) {
    return static_cast<int>(std::ceil(quotient)) + 1;
  }
  return length > 0.0 ? 2 : 1;
}

double ToleranceSetting() {
  return g_pSettings != nullptr ? g_pSettings->tolerance : CSettingsData().tolerance;
}

}  // namespace

int CDivData::AverageCurveLength(const EntityCopySet& group, double& result) {
  result = 0.0;
  // Sorted once at the end: the order a multiset would keep, without a node per curve.
  std::vector<double> lengths;
  lengths.reserve(group.size());
  for (const EntityCopy* member : group) {
    ThrowIfCancelled();
    const AcDbEntity* entity = member != nullptr ? member->entity : nullptr;
    if (entity == nullptr || !entity->isKindOf(AcDbEntity::desc())) continue;
    double length = 0.0;
    if (const AcDbCurve* curve = AcDbCurve::cast(entity)) length = CurveLength(curve);
    lengths.push_back(length);
  }
  // A length that is not a number goes last rather than breaking the sort.
  std::sort(lengths.begin(), lengths.end(), [](double a, double b) {
    return a < b || (std::isnan(b) && !std::isnan(a));
  });
  // A group without lengths keeps 0: there is nothing to average.
  if (lengths.empty()) return STATUS_DONE;

  double sum = 0.0;
  if (group.size() <= 100) {
    for (double length : lengths) sum += length;
    result = sum / static_cast<double>(lengths.size());
    return STATUS_DONE;
  }
  // The shortest and the longest third have no say: stray slivers and long frame lines
  // would otherwise set the tolerance of the whole group.
  const int k = static_cast<int>(lengths.size() / 3);
  std::vector<double>::const_iterator it = lengths.begin();
  for (int i = 0; i < k; ++i) ++it;
  for (int i = 0; i < k; ++i, ++it) sum += *it;
  result = sum / static_cast<double>(k);
  return STATUS_DONE;
}

int CDivData::ComputeFuzzParam(const EntityCopySet& group, RecordList& records) {
  AverageCurveLength(group, averageLength);
  volatile double roundedStep = averageLength / std::ceil(sampleDivisor);
  const double step = roundedStep;
  FuzzParam = averageLength * ToleranceSetting();
  DebugTrace(
      (boost::wformat(L"\nСредняя длина: %f, FuzzParam: %f") % averageLength % FuzzParam).str());
  try {
    for (const EntityCopy* member : group) {
      ThrowIfCancelled();
      const AcDbEntity* entity = member != nullptr ? member->entity : nullptr;
      if (entity == nullptr || !entity->isKindOf(AcDbObject::desc())) continue;
      double length = 0.0;
      if (const AcDbCurve* curve = AcDbCurve::cast(entity)) length = CurveLength(curve);
      const int n = SampleCount(length, step);
      std::unique_ptr<SampleList> samples(new SampleList());
      // A sampling that fails before it stores a radius leaves 0: the curve then still
      // finds the curves whose samples coincide with its own.
      double radius = 0.0;
      SampleCurve(entity, n, *samples, radius);
      std::unique_ptr<CQvrEntityContainer> record(
          new CQvrEntityContainer(member, samples.get(), radius));
      samples.release();
      records.push_back(record.get());
      record.release();
    }
  } catch (int code) {
    // The records made so far are the caller's to free.
    if (code == CANCEL_CODE) throw;
  } catch (...) {
    ShowMessage(L"Error 17.002");
  }
  return STATUS_DONE;
}

int CDivData::SampleCurve(const AcRxObject* object, int n, SampleList& samples, double& radius) {
  try {
    const AcDbCurve* curve = object != nullptr ? AcDbCurve::cast(object) : nullptr;
    if (curve == nullptr) return STATUS_DONE;
    double startParam = 0.0;
    double endParam = 0.0;
    double length = 0.0;
    curve->getStartParam(startParam);
    curve->getEndParam(endParam);
    curve->getDistAtParam(endParam, length);
    const AcDbCircle* circle = AcDbCircle::cast(curve);
    AcGePoint3d point = AcGePoint3d::kOrigin;

    if (n == 1) {
      if (circle != nullptr) {
        point = circle->center();
      } else if (curve->getPointAtParam((startParam + endParam) * 0.5, point) != Acad::eOk) {
        DebugTrace(L"\ngetPointAtParam 8 Error");
      }
      samples.push_back(point);
      radius = length * SAMPLE_RADIUS_FACTOR;
    } else if (n == 2) {
      if (circle != nullptr) {
        samples.push_back(circle->center());
        radius = length * SHORT_CIRCLE_RADIUS_FACTOR;
      } else {
        curve->getStartPoint(point);
        samples.push_back(point);
        curve->getEndPoint(point);
        samples.push_back(point);
        radius = length * 0.5 * SAMPLE_RADIUS_FACTOR;
      }
    } else if (n >= 3) {
      samples.reserve(static_cast<size_t>(n));
      const double dp = (endParam - startParam) / static_cast<double>(n - 1);
      double firstInterval = 0.0;
      curve->getDistAtParam(startParam + dp, firstInterval);
      radius = firstInterval * 0.5 * SAMPLE_RADIUS_FACTOR;
      double p = startParam;
      for (int i = 0; i < n - 1; ++i) {
        if (curve->getPointAtParam(p, point) != Acad::eOk) {
          DebugTrace(L"\ngetPointAtParam 3 Error");
        }
        samples.push_back(point);
        p += dp;
      }
      // A whole circle ends where it starts, on its first sample.
      if (curve->isA() != AcDbCircle::desc()) {
        curve->getEndPoint(point);
        samples.push_back(point);
      }
    }
  } catch (...) {
    ShowMessage(L"Error 17.001");
  }
  return STATUS_DONE;
}

int CDivData::CollectSamples(const RecordList& records, SampleVector& samples,
                             OwnerVector& owners) {
  try {
    size_t total = samples.size();
    for (const CQvrEntityContainer* record : records) {
      if (record->samples != nullptr) total += record->samples->size();
    }
    // Reserved up front, so that the two vectors never end at different lengths.
    samples.reserve(total);
    owners.reserve(total);
    for (const CQvrEntityContainer* record : records) {
      ThrowIfCancelled();
      if (record->samples == nullptr) continue;
      for (const AcGePoint3d& sample : *record->samples) {
        owners.push_back(record->copy);
        samples.push_back(AcGePoint3d(sample.x, sample.y, 0.0));
      }
    }
  } catch (int code) {
    // The vectors are the caller's to free.
    if (code == CANCEL_CODE) throw;
  } catch (...) {
    const size_t common = std::min(samples.size(), owners.size());
    samples.resize(common);
    owners.resize(common);
    ShowMessage(L"Error 17.003");
  }
  return STATUS_DONE;
}

int CDivData::CollectQueryPoints(const CQvrEntityContainer* record, SampleVector& queryPoints) {
  queryPoints.clear();
  if (record == nullptr || record->samples == nullptr) return STATUS_DONE;
  for (const AcGePoint3d& sample : *record->samples) {
    queryPoints.push_back(AcGePoint3d(sample.x, sample.y, 0.0));
  }
  return STATUS_DONE;
}
