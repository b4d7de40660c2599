# The map's layout, labels, layout cache, hit test and drawing geometry.
target_sources(velmorin_songmap_model PRIVATE
    MapGeometry.cpp MapGeometry.h
    MapHitTest.cpp MapHitTest.h
    MapLabels.cpp MapLabels.h
    MapLayout.cpp MapLayout.h
    MapLayoutCache.cpp MapLayoutCache.h
    MapRiver.cpp MapRiver.h
    MapTextMetrics.cpp MapTextMetrics.h
    OverviewStripGeometry.cpp OverviewStripGeometry.h
    StaticMapGeometry.cpp StaticMapGeometry.h
)
