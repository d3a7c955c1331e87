#include "quiz/practice/topic_filter.h"
#include "support/qv_test.h"

// The app library binds what it defines within itself, but for the weak objects that a program
// linking it defines as well (an inline variable, a template's static, a function-local static
// of an inline function): of each, the program and the library use the one copy, built once.
// The filter names are inline strings: the library's list hands out the library's objects, and
// a copy shares its text with the object it came from.
class SharedObjectsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLibraryAndTheProgramShareAnInlineObject();
};

void SharedObjectsTest::theLibraryAndTheProgramShareAnInlineObject()
{
    const QStringList fromTheLibrary = TopicFilter::values();
    QVERIFY(fromTheLibrary.contains(TopicFilter::all));
    const QString &theirs = fromTheLibrary.at(fromTheLibrary.indexOf(TopicFilter::all));
    QCOMPARE(static_cast<const void *>(theirs.constData()), static_cast<const void *>(TopicFilter::all.constData()));
}

QV_TEST(SharedObjectsTest)
#include "shared_objects_test.moc"
