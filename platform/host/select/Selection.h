#pragma once
// The answers to a "Select objects:" prompt, one line each, applied to a drawing:
//   ALL              everything in model space on layers that are not frozen
//   W x1,y1 x2,y2    window: what lies wholly inside the rectangle (shown layers only)
//   C x1,y1 x2,y2    crossing: what lies inside or crosses it (shown layers only)
//   H handle ...     the entities with these handles, whatever their layer's state
//   L                the last entity appended that is shown
//   (empty line)     done
//   *CANCEL*         cancel
// W and C without corners ask for them on the lines that follow.
#include <functional>
#include <string>
#include <vector>

#include "dbmain.h"

class SelectionDialogue {
 public:
  // read prints the prompt and gives the next line; false at the end of input.
  using ReadLine = std::function<bool(const std::wstring& prompt, std::wstring& line)>;
  using Print = std::function<void(const std::wstring& text)>;

  SelectionDialogue(AcDbDatabase* db, ReadLine read, Print print);

  // RTNORM with the chosen ids in the order they were chosen; RTCAN for a cancel or the
  // end of input; RTERROR when nothing was chosen.
  int Run(const std::wstring& prompt, std::vector<AcDbObjectId>& chosen);

 private:
  enum class Outcome { kMore, kDone, kCancel };
  Outcome Answer(const std::wstring& line, std::vector<AcDbObjectId>& chosen);
  bool Corners(const std::vector<std::wstring>& words, double& x1, double& y1, double& x2, double& y2,
               bool& cancelled);
  void Report(const std::vector<AcDbObjectId>& found, std::vector<AcDbObjectId>& chosen);

  AcDbDatabase* m_db;
  ReadLine m_read;
  Print m_print;
  bool m_first = true;
};

// "x,y" or "x,y,z"; false for anything else.
bool ParseSelectionPoint(const std::wstring& text, double& x, double& y);
