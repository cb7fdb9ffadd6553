#pragma once

/// What transforming one line of a length costs, in nanoseconds on the machine that the table was measured on: a real
/// line forward and back (a row of a plane), and a complex line one way (a column of its spectrum). Only how lengths
/// compare matters: the cheapest length is not always the shortest, for the transform library splits some lengths
/// far better than others.
struct LineCost {
    double real;
    double complex;
};

/// The longest length in the table. Lengths are multiples of 16.
inline constexpr int kLongestCostedLength = 4096;

/// For a length that is a multiple of 16; beyond the table, grown from its longest length as n log n.
LineCost TransformCost(int length);
