// Where the LCD and its cells lie in the window's client area.
#pragma once

namespace tq::lcd {

inline constexpr int kColumns = 20;
inline constexpr int kRows = 4;
inline constexpr int kCell = 32;
inline constexpr int kOriginX = 123;  // top-left of cell (0, 0)
inline constexpr int kOriginY = 86;
inline constexpr int kPanelX = 115;   // where the empty panel picture goes
inline constexpr int kPanelY = 78;

inline constexpr int CellX(int column) { return kOriginX + kCell * column; }
inline constexpr int CellY(int row) { return kOriginY + kCell * row; }

}  // namespace tq::lcd
