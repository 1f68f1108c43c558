#include "PointGrid.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <boost/format.hpp>

#include "EngineCodes.h"
#include "RunData.h"
#include "ShowMessage.h"

namespace {

const double kRingFactor = 1.42;
// Widens the search box so that rounding in the distance test never drops a hit at the
// box's edge; relative to the magnitudes involved.
const double kBoxMargin = 1e-9;

// A whole number of drawing units, at least 1; a span beyond size_t is capped, which only
// widens the last column or row.
size_t ExtentOf(double span) {
  if (!(span > 0.0)) return 1;
  const double up = std::ceil(span);
  const double cap = static_cast<double>(std::numeric_limits<size_t>::max());
  if (up >= cap) return std::numeric_limits<size_t>::max();
  return std::max<size_t>(static_cast<size_t>(up), 1);
}

AcGeMatrix2d LocalFrame(const AcGePoint2d& origin) {
  AcGeMatrix2d m;
  m.setToAlignCoordSys(origin, AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, AcGePoint2d::kOrigin,
                       AcGeVector2d::kXAxis, AcGeVector2d::kYAxis);
  return m;
}

AcGeMatrix2d WorldFrame(const AcGePoint2d& origin) {
  AcGeMatrix2d m;
  m.setToAlignCoordSys(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis, AcGeVector2d::kYAxis, origin,
                       AcGeVector2d::kXAxis, AcGeVector2d::kYAxis);
  return m;
}

void Apply(const AcGeMatrix2d& m, GridPointVector& vec) {
  for (AcGePoint3d& p : vec) {
    AcGePoint2d q(p.x, p.y);
    q.transformBy(m);
    p.x = q.x;
    p.y = q.y;
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

CPointGrid::CPointGrid(GridPointVector& userPoints)
    : cellsPerSide(0),
      cellCount(0),
      pointCount(0),
      points(&userPoints),
      queryCount(0),
      queryPoints(nullptr),
      extentX(1),
      extentY(1),
      origin(0.0, 0.0),
      cellSize(0.0),
      firstColumn(0),
      lastColumn(0),
      firstRow(0),
      lastRow(0) {
  try {
    // Points with a coordinate that is not finite would make the whole frame useless;
    // they stay in the vector but do not shape the box.
    const double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (const AcGePoint3d& p : userPoints) {
      if (std::isfinite(p.x)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
      }
      if (std::isfinite(p.y)) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    }
    AcGePoint2d upper(0.0, 0.0);
    if (minX <= maxX) {
      origin.x = minX;
      upper.x = maxX;
    }
    if (minY <= maxY) {
      origin.y = minY;
      upper.y = maxY;
    }
    // The span is the upper corner in the local frame, computed as the points are.
    upper.transformBy(LocalFrame(origin));
    extentX = ExtentOf(upper.x);
    extentY = ExtentOf(upper.y);
    pointCount = userPoints.size();
    ToLocal(userPoints);
    BuildIndex();
  } catch (...) {
    ShowMessage(L"Error #PO01");
  }
}

CPointGrid::~CPointGrid() {}

int CPointGrid::ToLocal(GridPointVector& vec) const {
  if (vec.empty()) return STATUS_DONE;
  // Compared bit for bit, as a changed origin must give a new matrix.
  if (!m_localFrameKnown || std::memcmp(&m_localFrameOrigin, &origin, sizeof origin) != 0) {
    m_localFrame = LocalFrame(origin);
    m_localFrameOrigin = origin;
    m_localFrameKnown = true;
  }
  Apply(m_localFrame, vec);
  return STATUS_DONE;
}

int CPointGrid::ToWorld(GridPointVector& vec) const {
  if (!vec.empty()) Apply(WorldFrame(origin), vec);
  return STATUS_DONE;
}

size_t CPointGrid::AxisCell(double v, size_t extent) const {
  const size_t last = cellsPerSide - 1;
  // Rounded to double at each step, so that every caller files a point alike; x87
  // registers would otherwise keep extra bits in one inlined copy and not in another.
  volatile double product = static_cast<double>(cellsPerSide) * v;
  volatile double quotient = product / static_cast<double>(extent);
  const double q = quotient;
  // Left of the box, on its left edge, or not a number: the first cell. Capped before the
  // conversion, which is undefined for values beyond size_t.
  if (!(q > 0.0)) return 0;
  if (q >= static_cast<double>(last)) return last;
  return std::min(static_cast<size_t>(std::ceil(q)), last);
}

size_t CPointGrid::CellOf(double x, double y) const {
  if (cellsPerSide == 0) return 0;
  return cellsPerSide * AxisCell(x, extentX) + AxisCell(y, extentY);
}

int CPointGrid::BuildIndex() {
  if (pointCount == 0) return STATUS_FAILED;
  try {
    cellStart.clear();
    pointIndex.clear();
    cellsPerSide = static_cast<size_t>(std::sqrt(static_cast<double>(pointCount)));
    cellCount = cellsPerSide * cellsPerSide;
    cellSize = static_cast<double>(std::min(extentX, extentY)) / static_cast<double>(cellsPerSide);
    // Until the count is complete, every cell may hold points.
    firstColumn = firstRow = 0;
    lastColumn = lastRow = cellsPerSide - 1;

    // A counting sort with cellStart as its counters, so that no second table of the
    // grid's size is needed: first each cell's count one place up, then their sums, then
    // each point filed at its cell's cursor, which leaves every start one cell up.
    cellStart.assign(cellCount + 1, 0);
    // Each point's cell, worked out once for both passes: it takes two divisions.
    std::vector<std::uint32_t> cellOfPoint;
    const bool cellsKept = cellCount <= std::numeric_limits<std::uint32_t>::max();
    if (cellsKept) cellOfPoint.resize(pointCount);
    size_t loColumn = cellsPerSide - 1, hiColumn = 0, loRow = cellsPerSide - 1, hiRow = 0;
    for (size_t p = 0; p < pointCount; ++p) {
      const AcGePoint3d& pt = points->at(p);
      // As CellOf, with the column and row at hand.
      const size_t i = AxisCell(pt.x, extentX), j = AxisCell(pt.y, extentY);
      const size_t k = cellsPerSide * i + j;
      if (cellsKept) cellOfPoint[p] = static_cast<std::uint32_t>(k);
      if (k >= cellCount) ShowMessage(L"BIG!");
      cellStart.at(k + 1) += 1;
      loColumn = std::min(loColumn, i);
      hiColumn = std::max(hiColumn, i);
      loRow = std::min(loRow, j);
      hiRow = std::max(hiRow, j);
    }
    firstColumn = loColumn;
    lastColumn = hiColumn;
    firstRow = loRow;
    lastRow = hiRow;

    for (size_t k = 0; k < cellCount; ++k) cellStart[k + 1] += cellStart[k];
    if (cellStart[cellCount] != pointCount) ShowMessage(L"Error #PO1");

    pointIndex.assign(pointCount, 0);
    for (size_t p = 0; p < pointCount; ++p) {
      const AcGePoint3d& pt = points->at(p);
      const size_t k = cellsKept ? cellOfPoint[p] : CellOf(pt.x, pt.y);
      pointIndex.at(cellStart.at(k)) = p;
      cellStart[k] += 1;
    }
    for (size_t k = cellCount; k > 0; --k) cellStart[k] = cellStart[k - 1];
    cellStart[0] = 0;
  } catch (...) {
    ShowMessage(L"Error #PO03");
  }
  return STATUS_DONE;
}

GridPointVector& CPointGrid::Queries() const {
  // A grid whose user set no query vector answers as if it were empty.
  static GridPointVector none;
  return queryPoints != nullptr ? *queryPoints : none;
}

size_t CPointGrid::QueryLimit() const {
  const size_t available = Queries().size();
  if (queryCount <= available) return queryCount;
  OutputDebugStringW((boost::wformat(L"\nPoint grid: %d query points expected, %d given") %
                      queryCount % available)
                         .str()
                         .c_str());
  return available;
}

size_t CPointGrid::QueryCell(size_t cell, size_t queryIndex, double radius,
                             PointIndexList& out) {
  out.clear();
  size_t hits = 0;
  try {
    // A grid without points has no cells.
    if (cell >= cellCount || cell + 1 >= cellStart.size()) return 0;
    const AcGePoint3d& qp = Queries().at(queryIndex);
    const AcGePoint2d query(qp.x, qp.y);
    const size_t end = cellStart[cell + 1];
    // Checked once for the cell rather than at every entry: the index was built over the
    // first pointCount points.
    if (end > pointIndex.size() || pointCount > points->size()) throw std::out_of_range("cell");
    const AcGePoint3d* const indexed = points->data();
    for (size_t e = cellStart[cell]; e < end; ++e) {
      const size_t p = pointIndex[e];
      if (p >= pointCount) throw std::out_of_range("point");
      const AcGePoint3d& pt = indexed[p];
      // Written so that a distance that is not a number is no hit.
      if (AcGePoint2d(pt.x, pt.y).distanceTo(query) <= radius) {
        out.push_back(p);
        ++hits;
      }
    }
  } catch (...) {
    ShowMessage(L"Error #PO04");
  }
  return hits;
}

void CPointGrid::AppendCellHits(size_t cell, size_t queryIndex, const AcGePoint2d& query,
                                double radius, PointIndexList& out) {
  if (cell < cellCount && cell + 1 < cellStart.size()) {
    const size_t end = cellStart[cell + 1];
    if (end <= pointIndex.size() && pointCount <= points->size()) {
      const size_t mark = out.size();
      const AcGePoint3d* const indexed = points->data();
      const size_t* const entries = pointIndex.data();
      bool sound = true;
      for (size_t e = cellStart[cell]; e < end; ++e) {
        const size_t p = entries[e];
        if (p >= pointCount) {
          sound = false;
          break;
        }
        const AcGePoint3d& pt = indexed[p];
        if (AcGePoint2d(pt.x, pt.y).distanceTo(query) <= radius) out.push_back(p);
      }
      if (sound) return;
      out.resize(mark);
    }
  }
  // A cell that does not look sound goes the checked way, which reports it.
  QueryCell(cell, queryIndex, radius, m_cellHits);
  out.insert(out.end(), m_cellHits.begin(), m_cellHits.end());
}

bool CPointGrid::SearchRange(size_t queryIndex, double radius, CellRange& range) const {
  // A negative radius or one that is not a number takes in nothing.
  if (cellsPerSide == 0 || !(radius >= 0.0)) return false;
  const AcGePoint3d& qp = Queries().at(queryIndex);
  const double margin =
      kBoxMargin * (std::fabs(qp.x) + std::fabs(qp.y) + radius + static_cast<double>(extentX) +
                    static_cast<double>(extentY));
  const double reach = radius + margin;
  // The cell of a coordinate never falls as the coordinate grows, so the cells of the
  // box's corners bound the cells of every point inside it.
  range.iLo = static_cast<long long>(std::max(AxisCell(qp.x - reach, extentX), firstColumn));
  range.iHi = static_cast<long long>(std::min(AxisCell(qp.x + reach, extentX), lastColumn));
  range.jLo = static_cast<long long>(std::max(AxisCell(qp.y - reach, extentY), firstRow));
  range.jHi = static_cast<long long>(std::min(AxisCell(qp.y + reach, extentY), lastRow));
  return range.iLo <= range.iHi && range.jLo <= range.jHi;
}

int CPointGrid::QueryRing(size_t k, size_t centreCell, size_t queryIndex, PointIndexList& result,
                          double radius) {
  try {
    if (cellsPerSide == 0 || k == 0 || k >= cellsPerSide || centreCell >= cellCount) {
      return STATUS_DONE;  // no cell of the grid lies at that distance
    }
    // Cells that cannot hold a hit are skipped; the hits and their order stay the same.
    CellRange box;
    if (!SearchRange(queryIndex, radius, box)) return STATUS_DONE;
    QueryRingIn(k, centreCell, queryIndex, result, radius, box);
  } catch (...) {
    ShowMessage(L"Error #PO06");
  }
  return STATUS_DONE;
}

void CPointGrid::QueryRingIn(size_t k, size_t centreCell, size_t queryIndex,
                             PointIndexList& result, double radius, const CellRange& box) {
  try {
    if (cellsPerSide == 0 || k == 0 || k >= cellsPerSide || centreCell >= cellCount) return;
    // Signed, so that a ring reaching past the grid's lower edges does not wrap around.
    const long long g = static_cast<long long>(cellsPerSide);
    const long long d = static_cast<long long>(k);
    const long long i0 = static_cast<long long>(centreCell / cellsPerSide);
    const long long j0 = static_cast<long long>(centreCell % cellsPerSide);
    const AcGePoint3d& qp = Queries().at(queryIndex);
    const AcGePoint2d query(qp.x, qp.y);
    auto visit = [&](long long i, long long j) {
      const size_t cell = static_cast<size_t>(g * i + j);
      // Most cells of a ring hold nothing: they are passed over without a call.
      if (cell < cellCount && cell + 1 < cellStart.size() && cellStart[cell] == cellStart[cell + 1]) {
        return;
      }
      AppendCellHits(cell, queryIndex, query, radius, result);
    };

    const long long bottom = j0 - d, top = j0 + d;
    const bool bottomIn = box.jLo <= bottom && bottom <= box.jHi;
    const bool topIn = box.jLo <= top && top <= box.jHi;
    if (bottomIn || topIn) {
      const long long iEnd = std::min(i0 + d, box.iHi);
      for (long long i = std::max(i0 - d, box.iLo); i <= iEnd; ++i) {
        if (bottomIn) visit(i, bottom);
        if (topIn) visit(i, top);
      }
    }
    const long long jBegin = std::max(j0 - d + 1, box.jLo);
    const long long jEnd = std::min(j0 + d - 1, box.jHi);
    for (long long column : {i0 - d, i0 + d}) {
      if (column < box.iLo || column > box.iHi) continue;
      for (long long j = jBegin; j <= jEnd; ++j) visit(column, j);
    }
  } catch (...) {
    ShowMessage(L"Error #PO06");
  }
}

size_t CPointGrid::QueryRadius(size_t queryIndex, double radius, PointIndexList& result) {
  try {
    result.clear();
    if (cellCount > 0) {
      const AcGePoint3d& qp = Queries().at(queryIndex);
      const size_t centre = CellOf(qp.x, qp.y);
      AppendCellHits(centre, queryIndex, AcGePoint2d(qp.x, qp.y), radius, result);

      size_t n = 0;
      if (radius >= cellSize) {
        // Compared as a double first: a huge radius has no size_t value.
        const double cells = std::floor(radius / cellSize);
        n = cells >= static_cast<double>(cellsPerSide) ? cellsPerSide : static_cast<size_t>(cells);
      }
      size_t lastRing = static_cast<size_t>(std::floor(static_cast<double>(n) * kRingFactor + 1.0));

      // Rings past the farthest cell that can hold a hit are empty; stopping there keeps a
      // wide radius over a flat grid from scanning every cell.
      CellRange box;
      if (SearchRange(queryIndex, radius, box)) {
        const long long i0 = static_cast<long long>(centre / cellsPerSide);
        const long long j0 = static_cast<long long>(centre % cellsPerSide);
        const long long reach =
            std::max(std::max(std::llabs(box.iLo - i0), std::llabs(box.iHi - i0)),
                     std::max(std::llabs(box.jLo - j0), std::llabs(box.jHi - j0)));
        lastRing = std::min(lastRing, static_cast<size_t>(reach));
        for (size_t k = 1; k <= lastRing; ++k) {
          QueryRingIn(k, centre, queryIndex, result, radius, box);
        }
      }
    }
    if (result.empty()) {
      ShowMessage(L"ERROR: querying out in rings found no points at all.");
      return 0;
    }
    return result.size();
  } catch (...) {
    ShowMessage(L"Error #PO05");
    return 0;
  }
}

int CPointGrid::QueryAll(PointIndexLists& out, double radius) {
  out.clear();
  PointIndexList* hits = nullptr;
  try {
    const size_t count = QueryLimit();
    for (size_t q = 0; q < count; ++q) {
      hits = new PointIndexList;
      QueryRadius(q, radius, *hits);
      out.push_back(hits);
      hits = nullptr;
    }
  } catch (...) {
    // The lists already handed over stay with the caller.
    delete hits;
    ShowMessage(L"Error #PO07");
  }
  return STATUS_DONE;
}

int CPointGrid::QueryEach(double radius, const std::function<void(const PointIndexList&)>& visit) {
  // The grid's own list: a caller that asks for the queries of one curve after another
  // reuses its block instead of growing a new one each time.
  PointIndexList& hits = m_eachHits;
  const size_t count = QueryLimit();
  for (size_t q = 0; q < count; ++q) {
    try {
      QueryRadius(q, radius, hits);
    } catch (...) {
      ShowMessage(L"Error #PO07");
      return STATUS_DONE;
    }
    visit(hits);
  }
  return STATUS_DONE;
}

int CPointGrid::WeldAll(double radius) {
  OutputDebugStringW((boost::wformat(L"\nNumberOfQueryPoints: %d") % queryCount).str().c_str());
  try {
    const size_t count = QueryLimit();
    PointIndexList hits;
    for (size_t q = 0; q < count; ++q) {
      ThrowIfCancelled();
      QueryRadius(q, radius, hits);
      if (hits.empty()) continue;
      const size_t f = hits.front();
      const AcGePoint3d& first = points->at(f);
      const double px = first.x, py = first.y;
      const size_t cf = CellOf(px, py);
      for (size_t h : hits) {
        // Both records are looked up before anything moves, so that a bad index leaves
        // the point and its index entry together.
        AcGePoint3d& point = points->at(h);
        AcGePoint3d& query = Queries().at(h);
        // Already on the weld position, bit for bit: its cell and both records stay as
        // they are. Most hits are such, once their cluster has been welded.
        if (SameBits(point.x, px) && SameBits(point.y, py) && SameBits(query.x, px) &&
            SameBits(query.y, py)) {
          continue;
        }
        if (CellOf(point.x, point.y) != cf) MoveIndexEntry(h, f);
        point.x = px;
        point.y = py;
        query.x = px;
        query.y = py;
      }
    }
  } catch (int code) {
    // The points are left half welded: a stopped run uses them no more.
    if (code == CANCEL_CODE) throw;
  } catch (...) {
    ShowMessage(L"Error #PO02");
  }
  if (points != nullptr) ToWorld(*points);
  if (queryPoints != nullptr && queryPoints != points) ToWorld(*queryPoints);
  return STATUS_DONE;
}

int CPointGrid::MoveIndexEntry(size_t p, size_t t) {
  try {
    const AcGePoint3d& moved = points->at(p);
    const AcGePoint3d& target = points->at(t);
    const size_t from = CellOf(moved.x, moved.y);
    const size_t to = CellOf(target.x, target.y);
    const size_t begin = cellStart.at(from);
    const size_t end = cellStart.at(from + 1);
    const size_t toStart = cellStart.at(to);
    // Only the bucket of its own cell may hold the entry; anywhere else the index is
    // already inconsistent and is better left as it is.
    const auto bucketEnd = pointIndex.begin() + static_cast<std::ptrdiff_t>(end);
    const auto found = std::find(pointIndex.begin() + static_cast<std::ptrdiff_t>(begin),
                                 bucketEnd, p);
    if (found == bucketEnd) {
      ShowMessage(L"Error #PO35");
      return STATUS_DONE;
    }
    // Erase and insert in one: the entries between the two places shift by one.
    const size_t at = toStart - (to > from ? 1 : 0);
    const size_t pos = static_cast<size_t>(found - pointIndex.begin());
    const auto base = pointIndex.begin();
    if (at < pos) {
      std::rotate(base + static_cast<std::ptrdiff_t>(at), base + static_cast<std::ptrdiff_t>(pos),
                  base + static_cast<std::ptrdiff_t>(pos + 1));
    } else if (at > pos) {
      std::rotate(base + static_cast<std::ptrdiff_t>(pos),
                  base + static_cast<std::ptrdiff_t>(pos + 1),
                  base + static_cast<std::ptrdiff_t>(at + 1));
    }
    if (from < to) {
      for (size_t c = from + 1; c <= to; ++c) cellStart[c] -= 1;
    } else {
      for (size_t c = to + 1; c <= from; ++c) cellStart[c] += 1;
    }
  } catch (...) {
    ShowMessage(L"Error #PO35");
  }
  return STATUS_DONE;
}
