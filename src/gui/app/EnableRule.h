#pragma once

// When a command can be chosen (menu item, tool-bar button and shortcut
// alike). The main frame evaluates the rule against the document whenever
// its state changes.
enum class EnableRule {
    Always,
    // The project has at least one zone (print, print preview, member information).
    HasZones,
    // ... and no long computation runs (save, save as, select-save, save
    // bitmap, the Word and Excel reports).
    HasZonesNotBusy,
    // A zone is current (add point).
    CurrentZone,
    // The current zone has more than one point and a selected one (edit and
    // delete point).
    SelectedPoint,
    // A step to take back or to do again, and no long computation runs.
    CanUndo,
    CanRedo,
};
