#pragma once
// Tests that make ellipses and splines; define ENGINE_ELLIPSE_SPLINE_TESTS to 0 to leave
// them out of a build whose database lacks AcDbEllipse or AcDbSpline.
#ifndef ENGINE_ELLIPSE_SPLINE_TESTS
#define ENGINE_ELLIPSE_SPLINE_TESTS 1
#endif
