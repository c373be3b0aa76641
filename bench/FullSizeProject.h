#pragma once

#include <QByteArrayList>

// The statement lines of a full-size configuration: 5 CMSI, each with 4 buses of 32 modules of 5
// channels carrying 8 line devices, and 30 racks of 8 functions (rack 0 and racks 2 to 30: rack 1
// has only 4 positions); 10 ECS of 512 zones; one link per
// channel. The reference rows (header, types, modes) come first, taken from the default lines.
QByteArrayList FullSizeProjectLines(const QByteArrayList &referenceLines);

// The statement lines of a project file (everything before its check line).
QByteArrayList ProjectStatementLines(const QByteArray &fileContent);
