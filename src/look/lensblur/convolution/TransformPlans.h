#pragma once

/// The plans of the lines of the lens blur's transforms, in the transform library's own text: for each length that
/// `FastTransformSize` may choose, the real and complex plans that were quickest on a machine of the kind the program
/// runs on; printed by `transform_cost_table --plans` (bench/look). Empty where none are carried.
const char* CarriedTransformPlans();
