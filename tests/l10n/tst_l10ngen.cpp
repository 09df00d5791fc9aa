// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the generator on small data files: what it must refuse, so that a fault
// in a catalogue fails the build, and what it writes for what it accepts.
class tst_L10nGen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
    // table for the slot it is named after and does not count as a test itself, so the two names
    // must stay paired.
    void rejects_data();
    void rejects();
    void writesSources();
    void keySetFaults_data();
    void keySetFaults();
    void resolvesReferences();

private:
    // Outcome of one generator process. exitCode stays -1 when the process did not start, ran out
    // of time or crashed, so such a run matches neither the 1 expected of a refusal nor the 0
    // expected of a success.
    struct Run
    {
        int exitCode = -1;
        QString errors;
    };
    // A null catalogue means that no catalogue file is passed at all; otherwise the bytes become
    // ur.json. The options in extra come before that path on the command line.
    static Run run(const QTemporaryDir &dir, const QByteArray &english, const QByteArray &readKeys,
                   const QByteArray &catalogue, const QStringList &extra = {});
    // Runs over the key-set fixture: English ab cd ef gh, read keys ab cd ef,
    // ur drawn from English less cd, fa from the read keys less ef.
    static Run runKeySets(const QTemporaryDir &dir, const QMap<QString, QByteArray> &catalogues,
                          const QByteArray &keySets);
    // Returns the full path of the written file, so that a call can stand directly in an argument
    // list.
    static QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content);
    static Run launch(const QStringList &arguments);
};

using Catalogues = QMap<QString, QByteArray>;

tst_L10nGen::Run tst_L10nGen::launch(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(L10NGEN_PATH), arguments);
    // The limit is in milliseconds. On a timeout the return also destroys process, and QProcess
    // kills a child that is still running, so no generator outlives its temporary directory.
    if (!process.waitForFinished(30000))
        return {};
    // exitCode() has a meaning only after a normal exit, hence the -1 for a crash. Standard error
    // is kept in either case so that a failed check can print it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QString tst_L10nGen::write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    // A short write counts as a failure too. qFatal ends the whole test program, because a
    // truncated data file could make the generator refuse for a reason the row does not mean to
    // test.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    // Leaving the function closes the file and flushes it, so the content is on disk before
    // launch() starts the generator.
    return file.fileName();
}

tst_L10nGen::Run tst_L10nGen::run(const QTemporaryDir &dir, const QByteArray &english,
                                  const QByteArray &readKeys, const QByteArray &catalogue,
                                  const QStringList &extra)
{
    // The data files are written while this list is built. The directory out is only named here,
    // not created, so the generator has to make it.
    QStringList arguments = {u"--english"_s, write(dir, u"en.json"_s, english),
                             u"--read-keys"_s, write(dir, u"readkeys.txt"_s, readKeys),
                             u"--out"_s, dir.filePath(u"out"_s)};
    arguments += extra;
    // isNull() rather than isEmpty(): a catalogue that is empty but not null would still be
    // written and passed.
    if (!catalogue.isNull())
        arguments += write(dir, u"ur.json"_s, catalogue);

    return launch(arguments);
}

void tst_L10nGen::rejects_data()
{
    // extra holds further command-line options. error is a fragment to look for in standard error,
    // not the whole message.
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("readKeys");
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("error");

    // Sound English data for the rows whose fault lies elsewhere. The key count rows rely on it
    // holding exactly two keys.
    const QByteArray english = R"({"ab": "Ab", "cd": "Cd"})";
    QTest::newRow("read key missing from English")
        << english << "ab\nzz\n"_ba << QByteArray() << QStringList() << u"read key \"zz\" is missing"_s;
    QTest::newRow("repeated key in English")
        << R"({"ab": "Ab", "cd": "Cd", "ab": "Other"})"_ba << "ab\n"_ba << QByteArray() << QStringList()
        << u"duplicate key \"ab\""_s;
    QTest::newRow("repeated key spelt with an escape")
        << R"({"ab": "Ab", "a\u0062": "Other"})"_ba << "ab\n"_ba << QByteArray() << QStringList()
        << u"duplicate key \"ab\""_s;
    QTest::newRow("repeated key in a catalogue")
        << english << "ab\n"_ba << R"({"cd": "x",
"cd": "y"})"_ba << QStringList() << u"line 2: duplicate key \"cd\""_s;
    QTest::newRow("catalogue key unknown to English")
        << english << "ab\n"_ba << R"({"ab": "x", "ef": "y"})"_ba << QStringList() << u"key \"ef\" is not in"_s;
    QTest::newRow("key starting with a digit")
        << R"({"ab": "Ab", "1ab": "x"})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid key \"1ab\""_s;
    QTest::newRow("key of one character")
        << R"({"ab": "Ab", "a": "x"})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid key \"a\""_s;
    // The expected fragment stops after three of the 231 letters, so the row does not depend on
    // how the message ends.
    QTest::newRow("key of 231 characters")
        << "{\"ab\": \"Ab\", \"" + QByteArray(231, 'k') + "\": \"x\"}" << "ab\n"_ba << QByteArray() << QStringList()
        << u"invalid key \"kkk"_s;
    QTest::newRow("key with a hyphen")
        << R"({"ab": "Ab", "a-b": "x"})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid key \"a-b\""_s;
    QTest::newRow("text not a string")
        << R"({"ab": 1})"_ba << "ab\n"_ba << QByteArray() << QStringList()
        << u"text of \"ab\" is neither a string nor a reference"_s;
    // The fault is the comma before the closing brace, which JSON does not allow.
    QTest::newRow("not JSON")
        << R"({"ab": "Ab",})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid JSON"_s;
    // Both keys exist in English, so the repeated ab is the only fault.
    QTest::newRow("repeated read key")
        << english << "ab\ncd\nab\n"_ba << QByteArray() << QStringList() << u"duplicate key \"ab\""_s;
    // English holds ab and cd, which makes 2 against the 3 asked for.
    QTest::newRow("English key count")
        << english << "ab\n"_ba << QByteArray() << QStringList{u"--expect-keys"_s, u"3"_s}
        << u"holds 2 keys, expected 3"_s;
    QTest::newRow("read key count")
        << english << "ab\n"_ba << QByteArray() << QStringList{u"--expect-read-keys"_s, u"2"_s}
        << u"holds 1 keys, expected 2"_s;
    // delete is a C++ keyword, so its getter becomes delete_, the very name that the key delete_
    // already takes.
    QTest::newRow("renamed keyword meets a key")
        << R"({"delete": "Delete", "delete_": "Other"})"_ba << "delete\ndelete_\n"_ba << QByteArray()
        << QStringList() << u"same getter name"_s;
}

void tst_L10nGen::rejects()
{
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, readKeys);
    QFETCH(QByteArray, catalogue);
    QFETCH(QStringList, extra);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run result = run(dir, english, readKeys, catalogue, extra);
    // Exactly 1, not just any failure: a crash or a timeout gives -1 and must not pass for a
    // refusal.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(error), qPrintable(result.errors));
    // A refused run must not leave a header behind that a later build step could pick up.
    QVERIFY(!QFile::exists(dir.filePath(u"out/s.h"_s)));
}

void tst_L10nGen::writesSources()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run result = run(dir, R"({"auto": "Auto Entry", "delete": "Delete", "ab": "A \"b\"\n\u2026"})"_ba,
                           "ab\nauto\ndelete\n"_ba, R"({"ab": "x"})"_ba,
                           {u"--expect-keys"_s, u"3"_s, u"--expect-read-keys"_s, u"3"_s});
    // Compared before the exit code, so that a failure shows the generator's message and not just
    // a number. It also demands that an accepted run prints nothing to standard error.
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.exitCode, 0);

    const QDir out(dir.filePath(u"out"_s));
    const QStringList written = out.entryList(QDir::Files, QDir::Name);
    // The exact list catches a stray file as well as an absent one. English, passed only through
    // --english, yields no messages_en.cpp.
    QCOMPARE(written, (QStringList{u"generatedcatalogues.cpp"_s, u"messages_ur.cpp"_s, u"s.cpp"_s, u"s.h"_s}));

    QFile header(out.filePath(u"s.h"_s));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QByteArray declarations = header.readAll();
    // ab keeps its name, while the keywords auto and delete get a trailing underscore to be usable
    // as method names.
    QVERIFY(declarations.contains("QString ab() const;"));
    QVERIFY(declarations.contains("QString auto_() const;"));
    QVERIFY(declarations.contains("QString delete_() const;"));

    QFile source(out.filePath(u"s.cpp"_s));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // The text must come out escaped again as a C++ literal: quotes, the line break and the
    // ellipsis. The second argument is the key as spelt in the data.
    QVERIFY(source.readAll().contains(R"(Intl::message(u"A \"b\"\n\u2026"_s, u"ab"_s))"));
}

// gh has an empty text and is not among the read keys. The key sets list it under noValue.
static const QByteArray keySetEnglish = R"({"ab": "Ab", "cd": "Cd", "ef": "Ef", "gh": ""})";

// The defaults agree with the fixture: ur holds 4 English keys less cd, so 3, and fa holds 3 read
// keys less ef, so 2. Each test bends one argument. urExtra is pasted directly behind ur's count
// and must therefore begin with a comma.
static QByteArray keySets(int urCount = 3, const QByteArray &faMissing = R"(["ef"])", const QByteArray &urExtra = {})
{
    return R"({"locales": {"ur": {"keys": "english", "missing": ["cd"], "count": )" + QByteArray::number(urCount)
         + urExtra + R"(}, "fa": {"keys": "read", "missing": )" + faMissing
         + R"(, "count": 2}}, "noValue": ["gh"]})";
}

tst_L10nGen::Run tst_L10nGen::runKeySets(const QTemporaryDir &dir, const Catalogues &catalogues,
                                         const QByteArray &sets)
{
    QStringList arguments = {u"--english"_s, write(dir, u"en.json"_s, keySetEnglish),
                             u"--read-keys"_s, write(dir, u"readkeys.txt"_s, "ab\ncd\nef\n"_ba),
                             u"--key-sets"_s, write(dir, u"keysets.json"_s, sets),
                             u"--out"_s, dir.filePath(u"out"_s)};
    // QMap iterates in key order, so fa.json precedes ur.json on the command line. References from
    // fa to ur thus have to resolve whatever the order of the files.
    for (auto it = catalogues.begin(); it != catalogues.end(); ++it)
        arguments += write(dir, it.key() + u".json"_s, it.value());

    return launch(arguments);
}

void tst_L10nGen::keySetFaults_data()
{
    QTest::addColumn<Catalogues>("catalogues");
    QTest::addColumn<QByteArray>("keySets");
    QTest::addColumn<QString>("error");

    // These two satisfy the default key sets, so a row can pair them with a single fault.
    const QByteArray ur = R"({"ab": "x", "ef": "y", "gh": ""})";
    const QByteArray fa = R"({"ab": {"ref": "ur"}, "cd": "z"})";
    // With two keys ur also falls short of the count of 3; the row looks only for the message
    // about ef.
    QTest::newRow("missing without being listed")
        << Catalogues{{u"ur"_s, R"({"ab": "x", "gh": ""})"_ba}} << keySets()
        << u"the key \"ef\" is missing without being listed as missing"_s;
    QTest::newRow("read key missing without being listed")
        << Catalogues{{u"ur"_s, ur}, {u"fa"_s, R"({"ab": "z"})"_ba}} << keySets(3, R"(["ef"])")
        << u"fa.json: the key \"cd\" is missing without being listed as missing"_s;
    // The count is raised to 4 to match the four keys, which leaves the listing of cd as the only
    // fault.
    QTest::newRow("listed as missing, yet present")
        << Catalogues{{u"ur"_s, R"({"ab": "x", "cd": "w", "ef": "y", "gh": ""})"_ba}} << keySets(4)
        << u"the key \"cd\" is listed as missing, yet present"_s;
    // gh is an English key but not a read key, and fa draws on the read keys.
    QTest::newRow("listed missing key outside the key set")
        << Catalogues{{u"ur"_s, ur}, {u"fa"_s, fa}} << keySets(3, R"(["ef", "gh"])")
        << u"the key \"gh\" listed as missing is not in its key set"_s;
    // ur rightly lacks cd, so the reference from fa's cd has no text to lead to.
    QTest::newRow("reference to an absent Urdu key")
        << Catalogues{{u"ur"_s, ur}, {u"fa"_s, R"({"ab": {"ref": "ur"}, "cd": {"ref": "ur"}})"_ba}} << keySets()
        << u"fa.json: \"cd\" refers to the \"ur\" text of a key that"_s;
    QTest::newRow("reference to a catalogue not built")
        << Catalogues{{u"fa"_s, fa}} << keySets() << u"\"ab\" refers to the catalogue \"ur\", which is not built"_s;
    // ur's ab leads to fa's ab, which leads back to ur's ab.
    QTest::newRow("circle of references")
        << Catalogues{{u"ur"_s, R"({"ab": {"ref": "fa"}, "ef": "y", "gh": ""})"_ba}, {u"fa"_s, fa}} << keySets()
        << u"in a circle of references"_s;
    QTest::newRow("reference with an unknown member")
        << Catalogues{{u"ur"_s, ur}, {u"fa"_s, R"({"ab": {"ref": "ur", "before": " "}, "cd": "z"})"_ba}}
        << keySets() << u"has a member \"before\""_s;
    QTest::newRow("count off")
        << Catalogues{{u"ur"_s, ur}} << keySets(4) << u"ur.json holds 3 keys, expected 4"_s;
    // Of the read keys only ab repeats the English text, giving 1. The empty gh equals English too
    // but is not a read key, and so is not counted.
    QTest::newRow("read keys carrying English off")
        << Catalogues{{u"ur"_s, R"({"ab": "Ab", "ef": "y", "gh": ""})"_ba}}
        << keySets(3, R"(["ef"])", R"(, "englishReadKeys": 2)") << u"1 read keys carry the English text, expected 2"_s;
    // The count of 4 includes zz, so the unknown key is the only fault.
    QTest::newRow("key outside English")
        << Catalogues{{u"ur"_s, R"({"ab": "x", "ef": "y", "gh": "", "zz": "q"})"_ba}} << keySets(4)
        << u"key \"zz\" is not in"_s;
    QTest::newRow("English key that is not read in a read-key catalogue")
        << Catalogues{{u"ur"_s, ur}, {u"fa"_s, R"({"ab": "z", "cd": "z", "gh": ""})"_ba}} << keySets()
        << u"fa.json: the key \"gh\" is not a read key"_s;
    // gh must be present in ur, since it is not listed as missing, but its text has to stay empty.
    QTest::newRow("key that must carry no value")
        << Catalogues{{u"ur"_s, R"({"ab": "x", "ef": "y", "gh": "AIza"})"_ba}} << keySets()
        << u"the key \"gh\" must never carry a value"_s;
    QTest::newRow("locale without a key set")
        << Catalogues{{u"ps"_s, R"({"ab": "x"})"_ba}} << keySets() << u"gives no key set for \"ps\""_s;
    QTest::newRow("English with a reference")
        << Catalogues{{u"en"_s, R"({"ab": {"ref": "ur"}})"_ba}, {u"ur"_s, ur}} << keySets()
        << u"English holds texts only"_s;
}

// English's file is written from the fixture, so the "English with a reference"
// row overwrites en.json with the catalogue of the row.
void tst_L10nGen::keySetFaults()
{
    // The alias matters here: QFETCH is a macro and would split QMap<QString, QByteArray> at its
    // comma.
    QFETCH(Catalogues, catalogues);
    QFETCH(QByteArray, keySets);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run result = runKeySets(dir, catalogues, keySets);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(error), qPrintable(result.errors));
}

void tst_L10nGen::resolvesReferences()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // fa's ab goes through ur's reference to English; the blanks of the prefix
    // and suffix and of the referred text all stay.
    const Run result = runKeySets(dir,
                                  {{u"ur"_s, R"({"ab": {"ref": "en", "suffix": " "}, "ef": " y\n", "gh": ""})"_ba},
                                   {u"fa"_s, R"({"ab": {"ref": "ur", "prefix": " "}, "cd": {"ref": "en"}})"_ba}},
                                  keySets(3, R"(["ef"])", R"(, "englishReadKeys": 0)"));
    // englishReadKeys is 0 in this run although ur's ab refers to English: the suffix makes it "Ab
    // " with a blank, which differs from "Ab".
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.exitCode, 0);

    QFile fa(dir.filePath(u"out/messages_fa.cpp"_s));
    QVERIFY(fa.open(QIODevice::ReadOnly));
    const QByteArray source = fa.readAll();
    // ur's ab is "Ab" plus the suffix, so "Ab "; fa puts its prefix before that and gets " Ab ", 4
    // characters. The number after each literal is its length.
    QVERIFY2(source.contains(R"({u"ab", 2}, {u" Ab ", 4},)"), source.constData());
    QVERIFY2(source.contains(R"({u"cd", 2}, {u"Cd", 2},)"), source.constData());
    QFile ur(dir.filePath(u"out/messages_ur.cpp"_s));
    QVERIFY(ur.open(QIODevice::ReadOnly));
    // The length is 3: blank, y and line break. The escape \n takes two characters in the source
    // but stands for one.
    QVERIFY(ur.readAll().contains(R"({u"ef", 2}, {u" y\n", 3},)"));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_L10nGen)
#include "tst_l10ngen.moc"
