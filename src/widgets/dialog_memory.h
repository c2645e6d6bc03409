#pragma once

// What the file dialogs remember for the rest of the run: the folder last
// chosen and, for the save dialog, the file type. The first dialog opens in
// the user's documents folder, or in the application directory where there
// is none.

#include <QString>

namespace quarvane {

struct DialogMemory {
    QString folder;   // empty until a file was chosen
    QString filter;   // the name filter last chosen, empty until then
    // The folder the dialog opens in.
    QString startFolder() const;
};

DialogMemory& saveDialogMemory();
DialogMemory& openDialogMemory();

} // namespace quarvane
