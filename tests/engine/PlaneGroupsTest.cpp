#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "PlaneGroups.h"

namespace {

class PlaneGroupsTest : public EngineTest {
 protected:
  // Enters an entity into the table and the work list.
  const EntityCopy* Enter(AcDbEntity* entity) {
    curves.Keep(entity);
    const EntityCopy* copy = InsertEntityCopy(table, AcDbObjectId::kNull, entity);
    workList.push_back(copy);
    return copy;
  }
  AcDbSpline* SplineThrough(const std::vector<AcGePoint3d>& points) {
    AcGePoint3dArray fit;
    for (const AcGePoint3d& p : points) fit.append(p);
    return new AcDbSpline(fit, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity, 4, 0.0);
  }
  static bool Contains(const EntityCopySet& group, const EntityCopy* copy) {
    return group.count(copy) != 0;
  }

  EntityCopyTable table;
  WorkList workList;
  EntityCopySet group;
};

TEST_F(PlaneGroupsTest, ACircleAndALineInZ0AndASplineInX5MakeTwoGroups) {
  const EntityCopy* circle = Enter(new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5));
  const EntityCopy* line = Enter(new AcDbLine(AcGePoint3d(-2, 3, 0), AcGePoint3d(4, 3, 0)));
  const EntityCopy* spline = Enter(SplineThrough({{5, 0, 0}, {5, 1, 2}, {5, 3, 1}, {5, 4, 4}}));

  AcGePlane plane;
  EXPECT_EQ(runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE), 1);
  EXPECT_EQ(group.size(), 2u);
  EXPECT_TRUE(Contains(group, circle));
  EXPECT_TRUE(Contains(group, line));
  EXPECT_TRUE(plane.pointOnPlane().isEqualTo(AcGePoint3d(1, 1, 0)));
  EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d::kZAxis));
  ASSERT_EQ(workList.size(), 1u);

  EXPECT_EQ(runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE), 0);
  EXPECT_EQ(group.size(), 1u);
  EXPECT_TRUE(Contains(group, spline));
  EXPECT_TRUE(plane.normal().isParallelTo(AcGeVector3d::kXAxis, AcGeTol()));
  // Framed at the foot of the world origin on x = 5.
  EXPECT_TRUE(plane.pointOnPlane().isEqualTo(AcGePoint3d(5, 0, 0), AcGeTol()));
  EXPECT_TRUE(workList.empty());

  group.clear();
  EXPECT_EQ(runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE),
            STATUS_EMPTY);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PlaneGroupsTest, LinesInOnePlaneWithDifferentExtrusionsFallIntoDifferentGroups) {
  AcDbLine* up = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbLine* sideways = new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  sideways->setNormal(AcGeVector3d::kYAxis);
  Enter(up);
  Enter(sideways);
  AcGePlane plane;
  EXPECT_EQ(runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE), 0);
  EXPECT_EQ(group.size(), 1u);
  EXPECT_EQ(workList.size(), 1u);
  EXPECT_TRUE(plane.normal().isEqualTo(AcGeVector3d::kZAxis));
}

TEST_F(PlaneGroupsTest, PlanesWithinTheToleranceFormOneGroup) {
  Enter(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  Enter(new AcDbLine(AcGePoint3d(0, 1, 0.00005), AcGePoint3d(1, 1, 0.00005)));
  Enter(new AcDbLine(AcGePoint3d(0, 2, 0.0002), AcGePoint3d(1, 2, 0.0002)));
  AcGePlane plane;
  EXPECT_EQ(runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE), 1);
  EXPECT_EQ(workList.size(), 1u);
}

TEST_F(PlaneGroupsTest, NonPlanarSplinesNeverJoinAGroupAndSayNothing) {
  Enter(SplineThrough({{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 2}}));
  Enter(SplineThrough({{0, 0, 5}, {2, 0, 6}, {1, 3, 4}, {0, 1, 9}}));
  AcGePlane plane(AcGePoint3d(7, 7, 7), AcGeVector3d::kXAxis);
  EXPECT_EQ(runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE),
            STATUS_EMPTY);
  EXPECT_TRUE(group.empty());
  EXPECT_TRUE(workList.empty());
  EXPECT_EQ(table.size(), 2u) << "dropped copies stay in the table";
  EXPECT_TRUE(plane.pointOnPlane().isEqualTo(AcGePoint3d(7, 7, 7)));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PlaneGroupsTest, AStraightSplineJoinsThePlaneItsQueryReports) {
  AcDbSpline* straight = SplineThrough({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  AcGePlane reported;
  AcDb::Planarity planarity = AcDb::kNonPlanar;
  ASSERT_EQ(straight->getPlane(reported, planarity), Acad::eOk);
  EXPECT_EQ(planarity, AcDb::kLinear);
  Enter(straight);
  AcGePlane plane;
  runData->ExtractCoplanarGroup(workList, group, plane, PLANE_GROUP_TOLERANCE);
  EXPECT_EQ(group.size(), 1u);
  EXPECT_TRUE(plane.isCoplanarTo(reported));
}

TEST_F(PlaneGroupsTest, TheMissingEntityMessages) {
  AcGePlane plane;
  runData->GetEntityPlane(nullptr, plane);
  runData->TransformToXY(nullptr, plane);
  runData->TransformFromXY(nullptr, plane);
  EntityCopy empty = {AcDbObjectId::kNull, nullptr};
  workList.push_back(&empty);
  EXPECT_EQ(runData->DropNonPlanar(workList), STATUS_DONE);
  EXPECT_EQ(workList.size(), 1u);
  const std::vector<std::wstring> expected = {L"PointerObject error #1111", L"Error 402-50",
                                              L"PointerObject error #1101-1"};
  EXPECT_EQ(Messages(), expected);
}

TEST_F(PlaneGroupsTest, AnEmptyWorkListIsEmpty) {
  EXPECT_EQ(runData->DropNonPlanar(workList), STATUS_EMPTY);
}

struct Placement {
  const char* name;
  AcGePoint3d centre;
  AcGeVector3d normal;
};

class PlaneTransformTest : public PlaneGroupsTest, public testing::WithParamInterface<Placement> {};

TEST_P(PlaneTransformTest, ToXYLaysTheGroupFlatAndFromXYRestoresIt) {
  const Placement& p = GetParam();
  const AcGeVector3d normal = p.normal.normal();
  AcDbArc* arc = curves.Keep(new AcDbArc(p.centre, normal, 2.0, 0.3, 2.0));
  // A line in the arc's plane, with the arc's normal as its extrusion.
  AcGePoint3d start;
  AcGePoint3d end;
  arc->getStartPoint(start);
  arc->getEndPoint(end);
  AcDbLine* chord = curves.Keep(new AcDbLine(start, end));
  chord->setNormal(normal);

  AcGePlane plane;
  runData->GetEntityPlane(arc, plane);
  runData->TransformToXY(arc, plane);
  runData->TransformToXY(chord, plane);
  EXPECT_NEAR(arc->center().z, 0.0, 1e-9);
  EXPECT_TRUE(arc->normal().isEqualTo(AcGeVector3d::kZAxis, AcGeTol()));
  EXPECT_NEAR(chord->startPoint().z, 0.0, 1e-9);
  EXPECT_NEAR(chord->endPoint().z, 0.0, 1e-9);
  EXPECT_NEAR(arc->radius(), 2.0, 1e-9);

  runData->TransformFromXY(arc, plane);
  runData->TransformFromXY(chord, plane);
  AcGePoint3d startBack;
  AcGePoint3d endBack;
  arc->getStartPoint(startBack);
  arc->getEndPoint(endBack);
  AcGeTol tol;
  tol.setEqualPoint(1e-9);
  tol.setEqualVector(1e-9);
  EXPECT_TRUE(arc->center().isEqualTo(p.centre, tol));
  EXPECT_TRUE(arc->normal().isEqualTo(normal, tol));
  EXPECT_TRUE(startBack.isEqualTo(start, tol));
  EXPECT_TRUE(endBack.isEqualTo(end, tol));
  EXPECT_TRUE(chord->startPoint().isEqualTo(start, tol));
  EXPECT_TRUE(chord->endPoint().isEqualTo(end, tol));
  EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Planes, PlaneTransformTest,
                         testing::Values(Placement{"xy", {1, 2, 0}, {0, 0, 1}},
                                         Placement{"raised", {1, 2, 7}, {0, 0, 1}},
                                         Placement{"upside down", {3, -1, 2}, {0, 0, -1}},
                                         Placement{"tilted", {4, 5, 6}, {1, 1, 1}},
                                         Placement{"vertical", {5, 0, 0}, {1, 0, 0}},
                                         Placement{"steep", {-2, 8, 1}, {0.01, -0.02, 1}}));

}  // namespace
