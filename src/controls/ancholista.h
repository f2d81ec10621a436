#pragma once

class QComboBox;

// Lets the box's drop-down list be wider than the box, never narrower than its longest entry,
// so that no entry is cut short. Call it once the box has its entries and its font.
void AjustarListaAEntradas(QComboBox* box);
