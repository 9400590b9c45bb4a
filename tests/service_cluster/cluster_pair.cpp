#include "cluster_pair.h"

ClusterPair::ClusterPair(const std::function<void(Config &)> &adjustSecond)
    : second([&](Config &c) {
          c.database = first.database();
          c.dataDir = first.dataDir(); // TEMPORARY until the token secret is shared by the database
          if (adjustSecond)
              adjustSecond(c);
      })
{}
