#pragma once
// What the section readers and the entity reader share while one file is read.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DxfDrawing.h"
#include "DxfTokenizer.h"

namespace dxf {

// The group pairs of one object: its type pair (code 0) and everything up to the next 0.
struct Object {
  Pair type;
  std::vector<Pair> pairs;
};

class ReaderContext {
 public:
  explicit ReaderContext(std::string_view bytes) : tokens(bytes) {}

  // Reads the object whose type pair has just been read.
  Object ReadObject(const Pair& type);
  // Records an object's own handle. False for a handle an earlier object has: that object
  // keeps it, this one is counted and gets a new one (the caller reads it as none).
  bool RegisterHandle(std::uint64_t handle);
  // Whether a second object came with this handle: a pointer to it is then ambiguous.
  bool WasRenumbered(std::uint64_t handle) const { return m_renumbered.count(handle) != 0; }
  // Text of a string group in the file's encoding, with \U+XXXX escapes resolved.
  std::wstring Decode(std::string_view text) const;
  // A name (layer, block, style) as Decode gives it, without the blanks some programs pad
  // values with: "Walls  " is the layer Walls.
  std::wstring DecodeName(std::string_view text) const;
  void SetVersion(const std::string& version);
  void SetCodePage(std::string_view name);

  Tokenizer tokens;
  Drawing drawing;
  // Names seen so far, in upper case: layers and blocks must be unique.
  std::set<std::wstring> layerNames, blockNames;

 private:
  std::set<std::uint64_t> m_handles, m_renumbered;
  bool m_versionKnown = false;
  bool m_utf8 = true;
  unsigned m_codePage = 1252;
};

// Entities of the ENTITIES section or of a block, up to the pair that ends the list
// (ENDSEC or ENDBLK), which is pushed back. Unknown entities are counted and skipped.
void ReadEntityList(ReaderContext& ctx, std::vector<Entity>& out, const char* endName);

// Common to every check of the entity reader and the table reader.
[[noreturn]] void Damage(long line, const std::string& what);
bool IsType(const Pair& pair, const char* name);

}  // namespace dxf
