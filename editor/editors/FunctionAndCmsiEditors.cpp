/*
 * Connects the modal editors of three node kinds to the window and hands its picture store a
 * painted logo. Function and UGA nodes open the same editor, while a CMSI node is first cast to
 * its own class and opens nothing if the cast gives null. Registration draws nothing: the logo's
 * painter is kept and runs when the picture is asked for.
 */
#include "FunctionAndCmsiEditors.h"

#include "Classcmsi.h"
#include "EditionCMSI.h"
#include "Editfonction.h"
#include "EditorHost.h"
#include "LogoCodec.h"
#include "PictureFactory.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The built-in logo, black and white as the panel's screen shows it: a flame over the maker's
// name, on a white field with a black frame.
void builtInLogo(QPainter &p, const QSize &size)
{
    // The picture store switches antialiasing on before it calls a painter; left on, it would
    // blend grey into the edges of the flame and frame.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.scale(size.width() / 72.0, size.height() / 64.0);
    p.fillRect(QRect(0, 0, 72, 64), Qt::white);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    // The 2-wide pen is centred on an outline from 1 to 71 and 1 to 63, so the frame just reaches
    // the field's edges.
    p.drawRect(QRect(1, 1, 70, 62));

    QPainterPath flame;
    flame.moveTo(36, 6);
    flame.cubicTo(46, 16, 52, 24, 48, 34);
    flame.cubicTo(46, 40, 40, 43, 36, 43);
    flame.cubicTo(30, 43, 24, 39, 23, 32);
    flame.cubicTo(22, 25, 28, 21, 30, 15);
    flame.cubicTo(33, 21, 32, 26, 36, 28);
    flame.cubicTo(38, 22, 34, 14, 36, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(flame);

    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(2, 45, 68, 15), Qt::AlignCenter, QStringLiteral("SOLVANE"));
}

} // namespace

void RegisterFunctionAndCmsiEditors(EditorHost &window)
{
    window.SetEditorOpener(NodeType::Fonction, [](TAdresse &node, EditorHost &w) { TFormEditFonct::Open(node, w); });
    window.SetEditorOpener(NodeType::UGA, [](TAdresse &node, EditorHost &w) { TFormEditFonct::Open(node, w); });
    window.SetEditorOpener(NodeType::CMSI, [](TAdresse &node, EditorHost &w) {
        if (auto *cmsi = nodeAs<TCMSI>(&node))
            TEditCMSI::Open(*cmsi, w);
    });
    window.Pictures().Register(TEditCMSI::kBuiltInLogo,
                               QSize(LogoCodec::kWidth * LogoCodec::kScale, LogoCodec::kHeight * LogoCodec::kScale),
                               builtInLogo);
}
