#pragma once

// What the weighing screen shows: the pending list, the first weighing form or the second.
enum class WeighingViewMode { list, newWeighing, secondWeighing };
