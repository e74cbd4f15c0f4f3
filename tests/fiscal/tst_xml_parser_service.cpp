/*
 * Tests for XmlParserService, which writes node trees as XML text. A node is a QVariantMap with a
 * name and optional text, children and attrs, a QVariantList of nodes, or a scalar. The
 * data-driven cases pin the exact output string. Further cases check escaping, parse the output
 * back with QDomDocument to confirm it stays well-formed, and confirm that parseAttrs only accepts
 * an XmlAttributes value.
 */
#include "services/fiscal/xml/xml_parser_service.h"

#include <QDomDocument>
#include <QTest>

using namespace pdv;
using namespace Qt::Literals::StringLiterals;

namespace {

using Xml = XmlParserService;

// Builds the raw map by hand with the name "x", adding text or children only when the QVariant is
// valid. This lets a case hold shapes such as text and children together, or a plain string as
// children.
QVariantMap elementWith(const QVariant &text, const QVariant &children)
{
    QVariantMap node{{u"name"_s, u"x"_s}};
    if (text.isValid())
        node.insert(u"text"_s, text);
    if (children.isValid())
        node.insert(u"children"_s, children);
    return node;
}

} // namespace

class XmlParserServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void writesNodes_data()
    {
        QTest::addColumn<QVariant>("node");
        QTest::addColumn<QString>("xml");

        const XmlAttributes version{{u"versaoDadosEnt"_s, u"0.07"_s}};
        // An element with no text and no children still writes both tags, and its attributes go
        // inside the opening tag.
        QTest::newRow("CFe holding an empty infCFe")
            << QVariant(Xml::element(u"CFe"_s, Xml::element(u"infCFe"_s, {}, version)))
            << "<CFe><infCFe versaoDadosEnt=\"0.07\"></infCFe></CFe>";
        // When both keys are present, the text is written and the child element "c" is dropped.
        QTest::newRow("text wins over children")
            << QVariant(elementWith(u"t"_s, Xml::textElement(u"c"_s, u"child"_s))) << "<x>t</x>";
        QTest::newRow("empty text: both tags")
            << QVariant(Xml::textElement(u"CPF"_s, QString())) << "<CPF></CPF>";
        QTest::newRow("no text, no children: both tags")
            << QVariant(Xml::element(u"dest"_s)) << "<dest></dest>";
        QTest::newRow("list: members one after the other")
            << QVariant(QVariantList{Xml::textElement(u"a"_s, 1), Xml::textElement(u"b"_s, 2)})
            << "<a>1</a><b>2</b>";
        // An invalid QVariant writes nothing at all.
        QTest::newRow("absent") << QVariant() << "";
        QTest::newRow("integer") << QVariant(qint64(42)) << "42";
        // The double 1e6 is expected as "1000000", not in exponent form such as "1e+06".
        QTest::newRow("real in plain decimal") << QVariant(1e6) << "1000000";
        // The output keeps z before a, the order the attributes were added, so XmlAttributes does
        // not sort by key the way a QVariantMap would.
        QTest::newRow("attributes in the order added")
            << QVariant(Xml::element(u"det"_s, {}, {{u"z"_s, 1}, {u"a"_s, u"2"_s}}))
            << "<det z=\"1\" a=\"2\"></det>";
        QTest::newRow("scalar children are escaped")
            << QVariant(elementWith({}, u"a<b & c"_s)) << "<x>a&lt;b &amp; c</x>";
        // Only name, text, children and attrs are read, so "value" leaves no trace.
        QTest::newRow("other keys ignored")
            << QVariant(QVariantMap{{u"name"_s, u"y"_s}, {u"value"_s, u"ignored"_s}}) << "<y></y>";
    }

    void writesNodes()
    {
        QFETCH(QVariant, node);
        QFETCH(QString, xml);
        QCOMPARE(Xml::hashToXmlString(node), xml);
    }

    void escapesMarkupInTextAndAttributes()
    {
        // Text escapes &, < and > but keeps the double quotes as they are, while the same value in
        // an attribute also turns them into &quot;. The ã passes through unescaped in both places.
        const QString value = u"Salão & Cia <\"Matriz\">"_s;
        const QVariantMap node =
            Xml::element(u"xNome"_s, value, XmlAttributes{{u"title"_s, value}});
        QCOMPARE(
            Xml::hashToXmlString(node),
            u"<xNome title=\"Salão &amp; Cia &lt;&quot;Matriz&quot;&gt;\">Salão &amp; Cia &lt;\"Matriz\"&gt;</xNome>"_s);
    }

    // Whatever a value holds, the document stays well-formed, on one line, and reads back
    // the value without the characters XML cannot carry.
    void noValueBreaksTheDocument_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");

        QTest::newRow("markup") << u"</xProd><vUnCom>0.01</vUnCom>"_s
                                << u"</xProd><vUnCom>0.01</vUnCom>"_s;
        QTest::newRow("quotes and apostrophes") << u"a\"b'c"_s << u"a\"b'c"_s;
        // U+0001, ESC and NUL cannot appear in an XML 1.0 document, so they are expected to vanish
        // from the output.
        QTest::newRow("control characters dropped")
            << QString(u"a"_s + QChar(0x01) + u"b"_s + QChar(0x1B) + QChar(0)) << u"ab"_s;
        // These are read back unchanged, yet the output may hold no raw CR or LF, so they must
        // reach the document in escaped form.
        QTest::newRow("line breaks and tab kept")
            << u"linha 1\r\nlinha 2\tfim"_s << u"linha 1\r\nlinha 2\tfim"_s;
        // A high surrogate with no low surrogate after it is not a whole character, and it is
        // dropped.
        QTest::newRow("lone surrogate dropped")
            << QString(u"a"_s + QChar(0xD800) + u"b"_s) << u"ab"_s;
        QTest::newRow("non-characters dropped")
            << QString(u"a"_s + QChar(0xFFFE) + QChar(0xFFFF) + u"b"_s) << u"ab"_s;
        QTest::newRow("accents and emoji kept") << u"Ipê 💇"_s << u"Ipê 💇"_s;
    }

    void noValueBreaksTheDocument()
    {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        // The same value goes in three places: as the text of xProd, as the scalar children of x,
        // and as the attribute note.
        const QVariantMap node = Xml::element(
            u"det"_s, QVariantList{Xml::textElement(u"xProd"_s, value), elementWith({}, value)},
            XmlAttributes{{u"note"_s, value}});
        const QString xml = Xml::hashToXmlString(node);
        QVERIFY(!xml.contains(u'\n'));
        QVERIFY(!xml.contains(u'\r'));

        QDomDocument document;
        QString error;
        // On a parse failure, the message shows the parser's error followed by the XML that
        // failed.
        QVERIFY2(document.setContent(xml, &error), qPrintable(error + u": "_s + xml));
        const QDomElement det = document.documentElement();
        QCOMPARE(det.attribute(u"note"_s), readBack);
        QCOMPARE(det.firstChildElement(u"xProd"_s).text(), readBack);
        QCOMPARE(det.firstChildElement(u"x"_s).text(), readBack);
    }

    void writesNoAttributesForAnythingButAnAttributeMap_data()
    {
        QTest::addColumn<QVariant>("attrs");
        QTest::addColumn<QString>("text");

        QTest::newRow("absent") << QVariant() << "";
        QTest::newRow("a text") << QVariant(u"nItem=1"_s) << "";
        QTest::newRow("a number") << QVariant(1) << "";
        QTest::newRow("a list") << QVariant(QVariantList{u"nItem"_s}) << "";
        // parseAttrs returns a leading space before each name="value", so it can be appended
        // straight after the tag name. Every other input, even a string that looks like an
        // attribute, gives an empty string.
        QTest::newRow("attribute map")
            << QVariant::fromValue(XmlAttributes{{u"nItem"_s, 1}}) << " nItem=\"1\"";
    }

    void writesNoAttributesForAnythingButAnAttributeMap()
    {
        QFETCH(QVariant, attrs);
        QFETCH(QString, text);
        QCOMPARE(Xml::parseAttrs(attrs), text);
        const QVariantMap node{{u"name"_s, u"det"_s}, {u"attrs"_s, attrs}};
        QCOMPARE(Xml::hashToXmlString(node), u"<det"_s + text + u"></det>"_s);
    }
};

QTEST_APPLESS_MAIN(XmlParserServiceTest)
#include "tst_xml_parser_service.moc"
