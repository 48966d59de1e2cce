#pragma once

// What the right column shows for a menu entry; RightSide builds the page from it.
enum class AppPage { home, pesee, clients, statistics, parametrages, about };
