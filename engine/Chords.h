#pragma once
// Chords: a spline or an ellipse of a plane group becomes a chain of straight lines, which
// is the run data's ApproximateByChords.

// Chord step as a share of the group's average curve length: 0.2, or 0.8 times the
// tolerance setting from a tolerance of 0.2 up.
const double CHORD_STEP_FACTOR = 0.2;
const double CHORD_TOLERANCE_THRESHOLD = 0.2;
const double CHORD_TOLERANCE_FACTOR = 0.8;

// The chord step for an average curve length and a tolerance setting.
double ChordStep(double averageLength, double tolerance);

// The number of chords for a curve of that length, or 0 when the step gives no count (a
// step of 0, or a count past a signed 32-bit integer): the curve then gets one chord from
// its start point to its end point.
int ChordCount(double length, double step);
