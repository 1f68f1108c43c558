#pragma once
// Points near a coarse lattice of spacing 0.1, for FuzzParam 1 (e = 0.01): the even
// columns spread less than e in x, the odd ones three times e, and every row three times e
// in y. The fuzzy order holds chains in y, chains in x and cycles among them, next to
// points it orders plainly.
#include <random>

#include "acge.h"

class FuzzyLattice {
 public:
  FuzzyLattice(unsigned seed, int columns, int rows)
      : m_random(seed),
        m_column(0, columns - 1),
        m_row(0, rows - 1),
        m_narrow(0.0, 0.004),
        m_wide(0.0, 0.03) {}

  AcGePoint3d Next() {
    const int column = m_column(m_random);
    const double dx = column % 2 == 0 ? m_narrow(m_random) : m_wide(m_random);
    // Drawn one after the other: the order of the arguments would be the compiler's.
    const double x = column * 0.1 + dx;
    const double y = m_row(m_random) * 0.1 + m_wide(m_random);
    return AcGePoint3d(x, y, 0);
  }

 private:
  std::mt19937 m_random;
  std::uniform_int_distribution<int> m_column;
  std::uniform_int_distribution<int> m_row;
  std::uniform_real_distribution<double> m_narrow;
  std::uniform_real_distribution<double> m_wide;
};
