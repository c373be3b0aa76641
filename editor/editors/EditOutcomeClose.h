#pragma once

#include "ElementEdit.h"

#include <QDialog>

// How an element editor ends after its validation: an applied edit accepts the dialog, a declined
// one (No to losing the links) rejects it; a missing row or a refused write has been reported and
// the dialog stays open with the user's edit on screen, to be corrected or cancelled.
inline void CloseAfter(QDialog &dialog, EditOutcome outcome)
{
    switch (outcome) {
    case EditOutcome::Applied:
        dialog.accept();
        break;
    case EditOutcome::Declined:
        dialog.reject();
        break;
    case EditOutcome::MissingRow:
    case EditOutcome::Failed:
        break;
    }
}
