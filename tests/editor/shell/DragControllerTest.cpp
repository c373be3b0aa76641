#include "DragController.h"
#include "DragSite.h"
#include "EditorFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A site that takes every drop and, on the drop, puts a question in a modal window that the test
// answers with the mouse, as the model's questions on a move are answered.
class QuestionSite : public DragSite {
public:
    bool DragOver(TAdresse *, const QPoint &) override { return true; }
    void Drop(TAdresse *, const QPoint &) override
    {
        ++Drops;
        QDialog question;
        question.setObjectName(QStringLiteral("question"));
        auto *yes = new QPushButton(QStringLiteral("Oui"), &question);
        QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
        CursorInQuestion = QApplication::overrideCursor() != nullptr;
        QTimer::singleShot(0, &question, [&question, yes] {
            QTest::mouseMove(yes, yes->rect().center());
            QTest::mouseClick(yes, Qt::LeftButton);
            // Never wait for a person: a click that did not reach the button leaves it unanswered.
            QTimer::singleShot(0, &question, [&question] { question.done(QDialog::Rejected); });
        });
        Answer = question.exec();
    }

    int Drops = 0;
    int Answer = -1;
    bool CursorInQuestion = false;
};

TEST(DragControllerTest, AQuestionOpenedByTheDropIsAnsweredWithTheMouse)
{
    QWidget target;
    target.resize(200, 100);
    target.show();
    QuestionSite site;
    DragController drag;
    drag.RegisterSite(&target, &site);
    int ends = 0;
    drag.Begin(nullptr, [&ends] { ++ends; });
    drag.MoveTo(target.mapToGlobal(QPoint(50, 50)));
    ASSERT_TRUE(drag.Accepting());
    QTest::mouseRelease(&target, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(site.Drops, 1);
    EXPECT_EQ(site.Answer, QDialog::Accepted);
    EXPECT_FALSE(site.CursorInQuestion) << "the drag's cursor stays off the question";
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(drag.Active());
    EXPECT_FALSE(QApplication::overrideCursor());
}

} // namespace
