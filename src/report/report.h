// The printed report: a block for every step the time march hands on, with
// the entered time step, then the legend. Sent to the printer channel.
#pragma once

#include "kinematics/kinematic_state.h"
#include "kinematics/mechanism_params.h"

// The whole report run: text colour 15, the march's report variant with
// PrintStepBlock as its consumer, then the legend. With SLIDERCRANK_CSV each
// run also appends one row per block: the report's number (report runs of
// the process counted from 1), the ten parameters, t and the values, each as
// ShortestText; a file gets the header row (report, the parameters' names,
// t and the block's labels in its order) once, before its first row.
void RunReport(const MechanismParams& p);

// The six lines of one step, in seven print statements.
void PrintStepBlock(Real t, const KinematicState& s);

// The six legend lines, one print statement each.
void PrintLegend();
