// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// l10ngen: checks the catalogue data files and writes the C++ sources of the
// localization library. Any problem fails the build with a message per fault.
//
//   l10ngen --english en.json [--read-keys readkeys.txt] [--expect-keys N]
//           [--expect-read-keys N] [--key-sets keysets.json]
//           [--namespace-prefix P] [--no-index] --out DIR [catalogue.json ...]
//
// With --key-sets every catalogue but English is held to its locale's key set.
//
// With --read-keys it writes s.h and s.cpp; for every catalogue it writes
// <P>messages_<code>.cpp, and unless --no-index the lookup table
// <P>generatedcatalogues.cpp.

#include "cataloguefile.h"
#include "cppwriter.h"
#include "keysetfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Tests one direction only: a key the catalogue has and English lacks is a fault, while a key the
// catalogue lacks goes unreported here. Absent keys are found by KeySetFile::check, which runs
// only with --key-sets.
QStringList checkCatalogue(const CatalogueFile &catalogue, const CatalogueFile &english)
{
    QStringList errors;
    for (auto it = catalogue.texts().begin(); it != catalogue.texts().end(); ++it) {
        if (!english.texts().contains(it.key()))
            errors.append(u"%1: key \"%2\" is not in %3"_s.arg(catalogue.path(), it.key(), english.path()));
    }
    return errors;
}

// Requires English to hold each read key and the getter names to be distinct. Names are gathered
// in a set, so a clash shows as a smaller size: the keys delete and delete_ both give delete_,
// leaving one name for two keys.
QStringList checkReadKeys(const KeyListFile &readKeys, const CatalogueFile &english)
{
    QStringList errors;
    QSet<QString> getters;
    for (const QString &key : readKeys.keys()) {
        if (!english.texts().contains(key))
            errors.append(u"%1: read key \"%2\" is missing"_s.arg(english.path(), key));
        getters.insert(CppWriter::getterName(key));
    }
    // A renamed getter (delete -> delete_) must not meet the getter of a real key.
    if (getters.size() != readKeys.keys().size())
        errors.append(u"two read keys give the same getter name"_s);
    return errors;
}

QStringList checkCount(const QString &what, qsizetype count, const QString &expected)
{
    // The count is compared as text. An option that was not given has an empty value and turns the
    // check off; a value that is not a plain number, or has a leading zero, matches no count and
    // so fails the build.
    if (expected.isEmpty() || QString::number(count) == expected)
        return {};
    return {u"%1 holds %2 keys, expected %3"_s.arg(what, QString::number(count), expected)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Generates the localization sources from the catalogue data files."_s);
    parser.addHelpOption();
    const QCommandLineOption englishOption(u"english"_s, u"The English catalogue, holding every key."_s, u"file"_s);
    const QCommandLineOption readKeysOption(u"read-keys"_s, u"The keys S has getters for, one a line."_s, u"file"_s);
    const QCommandLineOption expectKeysOption(u"expect-keys"_s, u"Number of keys English must hold."_s, u"n"_s);
    const QCommandLineOption expectReadOption(u"expect-read-keys"_s, u"Number of read keys."_s, u"n"_s);
    const QCommandLineOption keySetsOption(u"key-sets"_s, u"The keys each locale's catalogue must hold."_s, u"file"_s);
    const QCommandLineOption prefixOption(u"namespace-prefix"_s, u"Prefix of the catalogue namespaces and files."_s, u"prefix"_s);
    const QCommandLineOption noIndexOption(u"no-index"_s, u"Write no lookup table of the catalogues."_s);
    const QCommandLineOption outOption(u"out"_s, u"Output directory."_s, u"dir"_s);
    parser.addOptions({englishOption, readKeysOption, expectKeysOption, expectReadOption, keySetsOption, prefixOption,
                       noIndexOption, outOption});
    parser.addPositionalArgument(u"catalogues"_s, u"Catalogue data files, named <locale code>.json."_s);
    parser.process(app);

    QTextStream err(stderr);
    // Wrong usage ends with 2, whereas faults in the data and failed writes end with 1, so a
    // calling build can tell them apart.
    if (!parser.isSet(englishOption) || !parser.isSet(outOption)) {
        err << "l10ngen: --english and --out are required\n";
        return 2;
    }

    // Faults are collected from here on instead of ending the run at the first one, which is why
    // the results of the load calls are not tested. No output file is touched until this list has
    // proved empty.
    QStringList errors;
    CatalogueFile english;
    english.load(parser.value(englishOption));
    errors += english.errors();
    errors += checkCount(english.path(), english.texts().size(), parser.value(expectKeysOption));

    KeyListFile readKeys;
    const bool withGetters = parser.isSet(readKeysOption);
    if (withGetters) {
        readKeys.load(parser.value(readKeysOption));
        errors += readKeys.errors();
        errors += checkCount(parser.value(readKeysOption), readKeys.keys().size(), parser.value(expectReadOption));
        errors += checkReadKeys(readKeys, english);
    }

    if (english.hasReferences())
        errors.append(english.path() + u": English holds texts only, no references"_s);

    QList<CatalogueFile> catalogues;
    QStringList codes;
    for (const QString &path : parser.positionalArguments()) {
        CatalogueFile catalogue;
        catalogue.load(path);
        errors += catalogue.errors();
        // The code names both the output file and the namespace, so two catalogues with the same
        // code would produce the same file name twice.
        if (codes.contains(catalogue.code()))
            errors.append(u"%1: a second catalogue for \"%2\""_s.arg(path, catalogue.code()));
        codes.append(catalogue.code());
        catalogues.append(catalogue);
    }
    // English answers references even when it is not built as a catalogue.
    const bool englishBuilt = codes.contains(english.code());
    // English is put last so that removeLast below takes off exactly this entry. The number of
    // catalogues is then again that of the files on the command line, and no source is written for
    // English unless it was among them.
    if (!englishBuilt)
        catalogues.append(english);
    // Has to come before the checks below, because they compare texts, and a catalogue's
    // references must have been replaced by texts by then.
    errors += CatalogueFile::resolveReferences(catalogues);
    if (!englishBuilt)
        catalogues.removeLast();
    for (const CatalogueFile &catalogue : std::as_const(catalogues))
        errors += checkCatalogue(catalogue, english);

    if (parser.isSet(keySetsOption)) {
        KeySetFile keySets;
        keySets.load(parser.value(keySetsOption));
        errors += keySets.errors();
        errors += keySets.checkNoValue(english);
        for (const CatalogueFile &catalogue : std::as_const(catalogues)) {
            // English is the base the other catalogues are measured against and needs no key set
            // of its own. Its "noValue" check has already run above, whether or not it is built.
            if (catalogue.code() == english.code())
                continue;
            errors += keySets.check(catalogue, english, readKeys.keys());
            errors += keySets.checkNoValue(catalogue);
        }
    }

    if (!errors.isEmpty()) {
        for (const QString &error : std::as_const(errors))
            err << "l10ngen: " << error << '\n';
        return 1;
    }

    const QDir out(parser.value(outOption));
    // Creates the directory along with any parents that are lacking, and also succeeds when it
    // already exists.
    if (!out.mkpath(u"."_s)) {
        err << "l10ngen: cannot create " << out.path() << '\n';
        return 1;
    }
    const QString prefix = parser.value(prefixOption);
    QList<std::pair<QString, QByteArray>> files;
    if (withGetters) {
        QStringList keys = readKeys.keys();
        // With sorted keys, reordering the lines of the read-key file gives the writer the same
        // input, so s.h and s.cpp stay unchanged and their dependants are not rebuilt.
        std::sort(keys.begin(), keys.end());
        files.append({u"s.h"_s, CppWriter::gettersHeader(keys)});
        files.append({u"s.cpp"_s, CppWriter::gettersSource(keys, english.texts())});
    }
    for (const CatalogueFile &catalogue : std::as_const(catalogues)) {
        // One name serves as both namespace and file stem: with the prefix P and the code ur it is
        // Pmessages_ur, written to Pmessages_ur.cpp. The index gets the same prefix and codes, so
        // a change to this pattern has to be made in CppWriter::indexSource as well.
        const QString name = prefix + u"messages_"_s + catalogue.code();
        files.append({name + u".cpp"_s, CppWriter::catalogueSource(name, catalogue.code(), catalogue.texts())});
    }
    if (!parser.isSet(noIndexOption))
        files.append({prefix + u"generatedcatalogues.cpp"_s, CppWriter::indexSource(prefix, codes)});

    // All contents are ready before the first write. A failed write ends the run at once, and
    // files written before it stay in place.
    for (const auto &[name, content] : std::as_const(files)) {
        QString error;
        if (!CppWriter::writeIfChanged(out.filePath(name), content, &error)) {
            err << "l10ngen: " << error << '\n';
            return 1;
        }
    }
    return 0;
}
