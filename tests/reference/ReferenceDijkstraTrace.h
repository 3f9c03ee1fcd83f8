// The former way the shortest-path trace chose its queue, kept as the
// oracle for the one pass on SwitchingKeyQueue: a silent run on the queue
// that re-keys in log time tells whether two of the first keys a line or a
// pop looks at ever meet; the trace then runs again, on the keyed queue's
// layout if they do, on the fast queue if not.
#pragma once

#include "DijkstraRecorder.h"
#include "DistinctKeyQueue.h"
#include "KeyedQueueSearch.h"
#include "RecordedRuns.h"
#include "StepTexts.h"
#include "TieOrderQueue.h"
#include "Trace.h"

// The steps of traceDijkstra(G, s, t) as the former two runs made them;
// `search` ends as the run's own.
inline Trace referenceDijkstraSteps(const EdgeWeightedDigraph& G, int s, int t, ShortestPaths::Search& search) {
    Trace trace;
    const ShortestPaths::RunPlan plan = ShortestPaths::planRun(G, s, t);
    DijkstraRecorder recorder(trace, G, s, plan.stop);
    recorder.goal = plan.negativeReachable ? t : -1;
    struct TieWatch : ShortestPaths::NoSearchEvents {
        bool tied = false;
        void queueChanged(const DistinctKeyQueue& pq) { tied = tied || pq.tieAmongFirst(shownEntries + 1); }
    } watch;
    ShortestPaths::menuSearch<DistinctKeyQueue>(G, s, plan, search, watch);
    if (watch.tied) {
        ShortestPaths::menuSearch<TieOrderQueue>(G, s, plan, search, recorder);
    } else {
        ShortestPaths::menuSearch<DistinctKeyQueue>(G, s, plan, search, recorder);
    }
    recorder.finish();
    return trace;
}
