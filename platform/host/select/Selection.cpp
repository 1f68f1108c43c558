#include "Selection.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <set>
#include <sstream>

#include "Tessellate.h"
#include "adscodes.h"
#include "dbsymtb.h"

namespace {

std::wstring Upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towupper(c));
  return s;
}

std::vector<std::wstring> Words(const std::wstring& line) {
  std::wistringstream in(line);
  std::vector<std::wstring> out;
  std::wstring w;
  while (in >> w) out.push_back(w);
  return out;
}

bool ParseNumber(const std::wstring& text, double& value) {
  std::string narrow;
  for (wchar_t c : text) {
    if (c > 0x7F) return false;
    narrow += static_cast<char>(c);
  }
  const char* b = narrow.data();
  const char* e = b + narrow.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, value);
  return b != e && r.ec == std::errc() && r.ptr == e && std::isfinite(value);
}

struct Candidate {
  AcDbObjectId id;
  bool frozen = false;
  bool shown = true;
  std::vector<SceneItem> items;  // centre lines, for windows
};

// Model space in append order, with each entity's layer state.
std::vector<Candidate> ModelSpace(AcDbDatabase* db, bool withGeometry) {
  std::vector<Candidate> out;
  if (db == nullptr) return out;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return out;
  AcDbBlockTableRecord* model = nullptr;
  Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return out;
  LayerCache layers;
  TessellateStyle style;
  style.layers = &layers;
  style.withWidths = false;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (model->newIterator(it) == Acad::eOk) {
    for (it->start(); !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      Candidate c;
      c.id = e->objectId();
      const LayerCache::Info& info = layers.Get(e->layerId());
      c.frozen = info.frozen;
      c.shown = !info.off && !info.frozen;
      if (withGeometry && c.shown) TessellateEntity(e, style, c.items);
      e->close();
      out.push_back(std::move(c));
    }
    delete it;
  }
  model->close();
  return out;
}

struct Rect {
  double x1, y1, x2, y2;
  bool Inside(const ScenePoint& p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
  // Liang-Barsky: whether the segment has a point in the rectangle.
  bool Touches(const ScenePoint& a, const ScenePoint& b) const {
    double t0 = 0.0, t1 = 1.0;
    double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x1, x2 - a.x, a.y - y1, y2 - a.y};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0.0) {
        if (q[i] < 0.0) return false;
      } else {
        double t = q[i] / p[i];
        if (p[i] < 0.0) {
          t0 = std::max(t0, t);
        } else {
          t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
      }
    }
    return true;
  }
};

bool WhollyInside(const Candidate& c, const Rect& r) {
  bool any = false;
  for (const auto& item : c.items) {
    for (const auto& p : item.points) {
      if (!r.Inside(p)) return false;
      any = true;
    }
  }
  return any;
}

bool Crosses(const Candidate& c, const Rect& r) {
  for (const auto& item : c.items) {
    const auto& pts = item.points;
    if (pts.size() == 1 && r.Inside(pts[0])) return true;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      if (r.Touches(pts[i], pts[i + 1])) return true;
    }
    if (item.closed && pts.size() > 2 && r.Touches(pts.back(), pts.front())) return true;
  }
  return false;
}

}  // namespace

bool ParseSelectionPoint(const std::wstring& text, double& x, double& y) {
  std::size_t c1 = text.find(L',');
  if (c1 == std::wstring::npos) return false;
  std::size_t c2 = text.find(L',', c1 + 1);
  double z = 0.0;
  if (!ParseNumber(text.substr(0, c1), x)) return false;
  if (c2 == std::wstring::npos) return ParseNumber(text.substr(c1 + 1), y);
  return ParseNumber(text.substr(c1 + 1, c2 - c1 - 1), y) && ParseNumber(text.substr(c2 + 1), z);
}

SelectionDialogue::SelectionDialogue(AcDbDatabase* db, ReadLine read, Print print)
    : m_db(db), m_read(std::move(read)), m_print(std::move(print)) {}

int SelectionDialogue::Run(const std::wstring& prompt, std::vector<AcDbObjectId>& chosen) {
  chosen.clear();
  m_first = true;
  std::wstring p = prompt.empty() ? std::wstring(L"Select objects:") : prompt;
  if (p.back() != L' ') p += L' ';
  for (;;) {
    std::wstring line;
    if (!m_read(p, line)) {
      chosen.clear();
      return RTCAN;
    }
    switch (Answer(line, chosen)) {
      case Outcome::kMore:
        break;
      case Outcome::kCancel:
        m_print(L"*Cancel*\n");
        chosen.clear();
        return RTCAN;
      case Outcome::kDone:
        return chosen.empty() ? RTERROR : RTNORM;
    }
  }
}

bool SelectionDialogue::Corners(const std::vector<std::wstring>& words, double& x1, double& y1,
                                double& x2, double& y2, bool& cancelled) {
  cancelled = false;
  std::wstring first = words.size() > 1 ? words[1] : std::wstring();
  std::wstring second = words.size() > 2 ? words[2] : std::wstring();
  if (words.size() > 3) return false;
  if (first.empty() && !m_read(L"Specify first corner: ", first)) {
    cancelled = true;
    return false;
  }
  if (Upper(first) == L"*CANCEL*") {
    cancelled = true;
    return false;
  }
  if (!ParseSelectionPoint(first, x1, y1)) return false;
  if (second.empty() && !m_read(L"Specify opposite corner: ", second)) {
    cancelled = true;
    return false;
  }
  if (Upper(second) == L"*CANCEL*") {
    cancelled = true;
    return false;
  }
  return ParseSelectionPoint(second, x2, y2);
}

void SelectionDialogue::Report(const std::vector<AcDbObjectId>& found, std::vector<AcDbObjectId>& chosen) {
  // A set beside the list: looking each id up in the list itself takes minutes for a pick
  // of a hundred thousand.
  std::set<AcDbObjectId> taken(chosen.begin(), chosen.end());
  int duplicates = 0;
  for (const auto& id : found) {
    if (!taken.insert(id).second) {
      ++duplicates;
    } else {
      chosen.push_back(id);
    }
  }
  std::wstring text = std::to_wstring(found.size()) + L" found";
  if (duplicates > 0) text += L" (" + std::to_wstring(duplicates) + L" duplicate)";
  if (!m_first) text += L", " + std::to_wstring(chosen.size()) + L" total";
  m_first = false;
  m_print(text + L"\n");
}

SelectionDialogue::Outcome SelectionDialogue::Answer(const std::wstring& line,
                                                     std::vector<AcDbObjectId>& chosen) {
  std::vector<std::wstring> words = Words(line);
  if (words.empty()) return Outcome::kDone;
  std::wstring key = Upper(words[0]);
  if (!key.empty() && key[0] == L'_') key.erase(0, 1);
  std::vector<AcDbObjectId> found;
  if (key == L"*CANCEL*") return Outcome::kCancel;
  if (key == L"ALL" && words.size() == 1) {
    for (const auto& c : ModelSpace(m_db, false)) {
      if (!c.frozen) found.push_back(c.id);
    }
  } else if ((key == L"L" || key == L"LAST") && words.size() == 1) {
    std::vector<Candidate> all = ModelSpace(m_db, false);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (it->shown) {
        found.push_back(it->id);
        break;
      }
    }
  } else if (key == L"W" || key == L"WINDOW" || key == L"C" || key == L"CROSSING") {
    double x1, y1, x2, y2;
    bool cancelled = false;
    if (!Corners(words, x1, y1, x2, y2, cancelled)) {
      if (cancelled) return Outcome::kCancel;
      m_print(L"*Invalid selection*\nExpects two corners: x1,y1 x2,y2\n");
      return Outcome::kMore;
    }
    Rect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    bool window = key[0] == L'W';
    for (const auto& c : ModelSpace(m_db, true)) {
      if (c.shown && (window ? WhollyInside(c, r) : Crosses(c, r))) found.push_back(c.id);
    }
  } else if (key == L"H" || key == L"HANDLE") {
    if (words.size() < 2) {
      m_print(L"*Invalid selection*\nExpects one or more handles after H\n");
      return Outcome::kMore;
    }
    std::vector<Candidate> all = ModelSpace(m_db, false);
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::wstring h = Upper(words[i]);
      AcDbHandle handle(h.c_str());
      AcDbObjectId id;
      bool ok = !handle.isNull() && m_db != nullptr &&
                m_db->getAcDbObjectId(id, false, handle) == Acad::eOk &&
                std::any_of(all.begin(), all.end(), [&](const Candidate& c) { return c.id == id; });
      if (ok) {
        found.push_back(id);
      } else {
        m_print(L"No entity with handle " + h + L" in model space\n");
      }
    }
  } else {
    m_print(L"*Invalid selection*\nExpects Window, Crossing, ALL, Last, Handle, or an empty line to finish\n");
    return Outcome::kMore;
  }
  Report(found, chosen);
  return Outcome::kMore;
}
