#include "polyexplode.h"

namespace arxdb {

void explodeChain(const Chain& chain, const AcGeVector3d& lineNormal, double thickness, const AcDbEntity* props,
                  AcDbVoidPtrArray& entitySet) {
  for (int i = 0; i < chain.segmentCount(); ++i) {
    Piece local = chain.localSegment(i);
    if (local.start.isEqualTo(local.end)) continue;
    AcDbEntity* piece = nullptr;
    if (local.isLine()) {
      AcDbLine* line = new AcDbLine(chain.toWorld(local.start), chain.toWorld(local.end));
      line->setNormal(lineNormal);
      line->setThickness(thickness);
      piece = line;
    } else {
      // Arcs run counter-clockwise: a clockwise segment becomes the arc from its end.
      double a0 = local.startAngle, a1 = local.startAngle + local.sweep;
      if (local.sweep < 0.0) std::swap(a0, a1);
      AcDbArc* arc = new AcDbArc(chain.toWorld(local.center), chain.normal, local.radius, a0, a1);
      arc->setThickness(thickness);
      piece = arc;
    }
    piece->setPropertiesFrom(props);
    entitySet.append(piece);
  }
}

}  // namespace arxdb
