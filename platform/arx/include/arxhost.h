#pragma once
// The stand-in host's own interface: what the host program and the tests use to drive
// and observe the libraries. Product modules never call these.
#include <windows.h>

#include <string>
#include <vector>

#include "acadstrc.h"
#include "adesk.h"
#include "adscodes.h"
#include "arxport.h"
#include "gevec3d.h"

// rx: what the dynamic linker was told by a module.
ACRX_PORT bool arxHostIsAppUnlocked(void* appId);
ACRX_PORT bool arxHostIsAppMDIAware(void* appId);
ACRX_PORT void arxHostForgetApp(void* appId);

// db: where acutPrintf's text goes. Without a sink it goes to standard output.
typedef void (*ArxPrintSink)(const ACHAR* text, void* context);
ACDB_PORT void arxHostSetPrintSink(ArxPrintSink sink, void* context);

// db: the normal a spline carries, as a drawing file gives it (+Z until set; copies and
// pieces keep it, transforms move it). A straight spline reports the plane of its normal
// from getPlane when that plane holds it. Setting needs the spline open for write (or
// outside a database) and a normal of some length.
class AcDbSpline;
ACDB_PORT Acad::ErrorStatus arxHostSetSplineNormal(AcDbSpline* spline, const AcGeVector3d& normal);
ACDB_PORT AcGeVector3d arxHostSplineNormal(const AcDbSpline* spline);

// ed: the main window that adsw_acadMainWnd returns.
ACED_PORT void arxHostSetMainWnd(HWND wnd);

// ed: answers the next acedSSGet. It fills the entity names in selection order and
// returns RTNORM, RTCAN, RTNONE or RTERROR. The prompt may be null.
typedef int (*ArxSelectionSource)(const ACHAR* prompt, std::vector<Adesk::IntPtr>& names,
                                  void* context);
ACED_PORT void arxHostSetSelectionSource(ArxSelectionSource source, void* context);
ACED_PORT Adesk::Int32 arxHostLiveSelectionSets();
