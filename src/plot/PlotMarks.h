#pragma once

#include "plot/PlotStyle.h"

#include <QPointF>

class QPainter;

namespace chromamatch {

// A filled marker of about `radius` pixels about centre, with the painter's
// pen and brush; the shapes are sized to look equally large.
void DrawMarker(QPainter& painter, QPointF centre, MarkerShape shape, double radius);

// A plus of arms `arm` pixels long in `pen`, with a halo of the background
// about it, so that a reference white stays visible over the samples.
void DrawWhiteMarker(QPainter& painter, QPointF centre, double arm, const QPen& pen);

}  // namespace chromamatch
