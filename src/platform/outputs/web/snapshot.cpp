// Snapshots and frames in the web page: a page has no environment, so the
// SLIDERCRANK_SNAPSHOTS and SLIDERCRANK_FRAMES settings never exist there and
// there is nothing to write (and no PNG library to write it with). The web
// build compiles this file in place of ../snapshot.cpp.
#include "platform/outputs/snapshot.h"

void TakeSnapshot() {}
void RecordFrame() {}
