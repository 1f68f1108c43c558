#pragma once
// A uniform bucket grid over x and y of a vector of points: radius queries, and welding
// of the points within a radius onto one position. Worker thread only; one grid per call.
#include <cstddef>
#include <functional>
#include <list>
#include <vector>

#include "acge.h"

// A grid point: x and y are indexed; z belongs to the user and is never read or written
// (0 for samples, a tag for weld points).
typedef std::vector<AcGePoint3d> GridPointVector;
// Indices into the indexed points, in hit order. A vector: a query fills it without an
// allocation per hit, and a reused one keeps its capacity.
typedef std::vector<size_t> PointIndexList;
// One hit list per query point; the lists belong to whoever asked.
typedef std::list<PointIndexList*> PointIndexLists;

class CPointGrid {
 public:
  // Indexes the user's vector and leaves it in the grid's local frame. The vector is not
  // copied: it must outlive the grid.
  explicit CPointGrid(GridPointVector& userPoints);
  ~CPointGrid();
  CPointGrid(const CPointGrid&) = delete;
  CPointGrid& operator=(const CPointGrid&) = delete;

  // Translate x and y of every element by minus or plus origin.
  int ToLocal(GridPointVector& vec) const;
  int ToWorld(GridPointVector& vec) const;

  // Cell of a position in local coordinates; a point on a border lies in the lower cell.
  size_t CellOf(double x, double y) const;
  // 100, or -111 for a grid without points.
  int BuildIndex();
  // Empties out, then appends the hits of one cell; returns their number.
  size_t QueryCell(size_t cell, size_t queryIndex, double radius, PointIndexList& out);
  // Appends the hits of the ring of cells at Chebyshev distance k >= 1 around centreCell.
  int QueryRing(size_t k, size_t centreCell, size_t queryIndex, PointIndexList& result,
                double radius);
  // Every indexed point within radius of queryPoints[queryIndex], each once, centre cell
  // first, then ring by ring; returns their number.
  size_t QueryRadius(size_t queryIndex, double radius, PointIndexList& result);
  // One new hit list per query point, appended to out; the caller frees the lists.
  int QueryAll(PointIndexLists& out, double radius);
  // The same hits, query point by query point, handed to visit in one reused list.
  int QueryEach(double radius, const std::function<void(const PointIndexList&)>& visit);
  // Needs queryPoints[i] to be points[i] in the same frame; queryPoints may be points
  // itself. Moves both vectors back into world coordinates.
  int WeldAll(double radius);
  // Re-files the entry of point p at the front of the bucket of point t's cell.
  int MoveIndexEntry(size_t p, size_t t);

  size_t cellsPerSide;
  size_t cellCount;
  size_t pointCount;
  GridPointVector* points;  // the user's; not owned
  size_t queryCount;
  GridPointVector* queryPoints;  // the user's, already in the local frame; not owned
  std::vector<size_t> cellStart;
  std::vector<size_t> pointIndex;
  size_t extentX;
  size_t extentY;
  AcGePoint2d origin;
  double cellSize;

 private:
  // Cells that can hold a hit: inclusive column and row ranges.
  struct CellRange {
    long long iLo, iHi, jLo, jHi;
  };

  // QueryRing within a search range already known.
  void QueryRingIn(size_t k, size_t centreCell, size_t queryIndex, PointIndexList& result,
                   double radius, const CellRange& box);
  // QueryCell's hits of one cell appended to out, for a query point already read; the
  // checks QueryCell makes at every entry are made once per cell.
  void AppendCellHits(size_t cell, size_t queryIndex, const AcGePoint2d& query, double radius,
                      PointIndexList& out);
  size_t AxisCell(double v, size_t extent) const;
  bool SearchRange(size_t queryIndex, double radius, CellRange& range) const;
  GridPointVector& Queries() const;
  size_t QueryLimit() const;

  // The columns and rows that hold indexed points. Welds only move points onto positions
  // of other indexed points, so these never grow.
  size_t firstColumn;
  size_t lastColumn;
  size_t firstRow;
  size_t lastRow;
  // QueryEach's hits, kept between calls for its capacity.
  PointIndexList m_eachHits;
  // QueryRing's hits of one cell, kept between calls for its capacity.
  PointIndexList m_cellHits;
  // The local frame's matrix and the origin it was made for: ToLocal runs once per query
  // curve, and the matrix takes an inversion to make.
  mutable AcGeMatrix2d m_localFrame;
  mutable AcGePoint2d m_localFrameOrigin;
  mutable bool m_localFrameKnown = false;
};
