#include "services/fiscal/xml/xml_nesting.h"
#include "support/nested_xml.h"

#include <QTest>

using namespace pdv;
using pdv::testing::nestedElements;
using namespace Qt::Literals::StringLiterals;

class XmlNestingTest : public QObject
{
    Q_OBJECT

private slots:
    void measuresTheDeepestElement_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("within");
        QTest::newRow("as deep as allowed") << nestedElements(maxXmlDepth) << true;
        QTest::newRow("one deeper") << nestedElements(maxXmlDepth + 1) << false;
        QTest::newRow("many siblings")
            << u"<r>"_s + nestedElements(maxXmlDepth - 1).repeated(1000) + u"</r>"_s << true;
        QTest::newRow("deep after a shallow branch")
            << u"<r><b/><b><c/></b>"_s + nestedElements(maxXmlDepth) + u"</r>"_s << false;
        QTest::newRow("empty elements nest too")
            << u"<a>"_s.repeated(maxXmlDepth) + u"<e/>"_s + u"</a>"_s.repeated(maxXmlDepth)
            << false;
        QTest::newRow("deep before its error")
            << u"<a>"_s.repeated(maxXmlDepth + 1) + u"</b>"_s << false;
        QTest::newRow("not well-formed, shallow") << u"<a><b></a>"_s << true;
    }

    void measuresTheDeepestElement()
    {
        QFETCH(QString, xml);
        QFETCH(bool, within);
        QCOMPARE(nestsWithinBound(xml), within);
        QCOMPARE(nestsWithinBound(xml.toUtf8()), within);
    }
};

QTEST_GUILESS_MAIN(XmlNestingTest)
#include "tst_xml_nesting.moc"
