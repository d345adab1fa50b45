// The program's order of work: start-up, title screen, and the endless loop
// of dialog, animation, optional printout and final question.
#pragma once

[[noreturn]] void RunProgram();
