// Huge game files met at start-up, end to end through `ludovant-tool run`: a 50 MB file is read when its size is
// text, and refused before parsing when its size is millions of tiny elements or thousands of attributes on one
// element (TinyXML would take gigabytes for the first, and time quadratic in the count for the second). Peak
// memory stays a small multiple of the file.
#include <gtest/gtest.h>

#include <random>

#include <tinyxml.h>

#include "model/XmlNesting.h"
#include "robustness/RobustnessSupport.h"

namespace {

constexpr size_t kMB = 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps up to 256 MB of freed memory in quarantine and pads every allocation.
constexpr size_t kSlackKb = 600 * 1024;
constexpr size_t kFactor = 3;
#else
constexpr size_t kSlackKb = 150 * 1024;
constexpr size_t kFactor = 1;
#endif

const char kHead[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Game>"
                     "<LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/>"
                     "<Info><Nom value=\"Gros\"/><Auteur value=\"x\"/><WindowW value=\"320\"/><WindowH value=\"240\"/>"
                     "</Info><Images/><Scenes><Scene nom=\"S\" r=\"0\" v=\"0\" b=\"0\" titre=\"t\"><Objets/>"
                     "<Positions/><Events>";
const char kTail[] = "</Events></Scene></Scenes></Game>\n";

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes)
        out += piece;
    return out;
}

std::string ManyAttributes(size_t n) {
    std::string element = "<Event";
    for (size_t i = 0; i < n; ++i)
        element += " a" + std::to_string(i) + "=''";
    return element + "/>";
}

struct Case {
    const char* name;
    std::string text;
    std::string refusal; // the reader's line; empty when the game is read and played
};

TEST(HugeGameFile, ReadWhenItIsTextRefusedBeforeParsingWhenItIsMillionsOfNodes) {
    const std::string refused = "Chargement, erreur : Erreur lors du chargement : ";
    const Case cases[] = {
        {"50 MB comment", std::string(kHead) + "<!--" + Repeated("commentaire ", 50 * kMB) + "-->" + kTail, ""},
        {"50 MB game name",
         std::string(kHead).replace(std::string(kHead).find("Gros"), 4, Repeated("G", 50 * kMB)) + kTail, ""},
        {"50 MB of empty elements", std::string(kHead) + Repeated("<a/>", 50 * kMB) + kTail,
         refused + "le document compte plus de " + std::to_string(kMaxXmlNodes) +
             " nœuds (éléments, attributs et textes)\n"},
        {"50 MB of events", std::string(kHead) + Repeated("<Event><Type value=\"AND\"/></Event>", 50 * kMB) + kTail,
         refused + "le document compte plus de " + std::to_string(kMaxXmlNodes) +
             " nœuds (éléments, attributs et textes)\n"},
        {"100000 attributes on one element", std::string(kHead) + ManyAttributes(100000) + kTail,
         refused + "un élément du document porte plus de " + std::to_string(kMaxXmlAttributes) + " attributs\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = robust::GameDir();
        WriteWholeFile(dir + "/dev.xml", c.text);
        robust::PeakWatch peak{"ludovant-tool"};
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "2"}, dir,
                                           {{"LUDOVANT_DEV_GAME", "dev.xml"}}, 280, robust::WatchPeak, &peak);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_FALSE(r.timedOut);
        EXPECT_NE(r.out.find("Chargement : Le fichier du jeu \"gam.elv\" est introuvable ; lecture du jeu de "
                             "développement \"dev.xml\".\n"),
                  std::string::npos)
            << r.out.substr(0, 2000);
        if (c.refusal.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find("Chargement de la scène terminé"), std::string::npos) << r.out.substr(0, 2000);
        } else {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out.substr(0, 2000);
        }
        const size_t fileKb = c.text.size() / 1024;
        EXPECT_LT(peak.peakKb, kFactor * 8 * fileKb + kSlackKb)
            << "peak " << peak.peakKb << " KB in " << seconds << " s";
        RecordProperty(std::string(c.name) + " peak KB", static_cast<int>(peak.peakKb));
    }
}

// The limits are checked on the reader's own path, and hold exactly at their values. The extra nodes sit in an
// element the reader does not look at, so only the document holds them.
TEST(HugeGameFile, NodeAndAttributeLimitsOfTheReader) {
    const auto gameWith = [](const std::string& extra) {
        const std::string tail = kTail;
        return std::string(kHead) + tail.substr(0, tail.find("</Game>")) + "<Rien>" + extra + "</Rien></Game>\n";
    };
    const size_t gameNodes = MeasureXml((gameWith("") + std::string(4, '\0')).c_str(), 1000, SIZE_MAX - 1, 1000).nodes;
    struct {
        std::string extra;
        bool read;
    } cases[] = {
        {Repeated("<a/>", 4 * (kMaxXmlNodes - gameNodes)), true},
        {Repeated("<a/>", 4 * (kMaxXmlNodes - gameNodes + 1)), false},
        {ManyAttributes(kMaxXmlAttributes), true},
        {ManyAttributes(kMaxXmlAttributes + 1), false},
    };
    for (const auto& c : cases) {
        std::ostringstream log;
        SetLogStream(&log);
        OpenSaveGame reader(gameWith(c.extra), Game(), true);
        reader.Open();
        SetLogStream(nullptr);
        EXPECT_EQ(reader.documentLu, c.read) << c.extra.size() << log.str().substr(0, 300);
    }
}

size_t DomNodes(const TiXmlNode* node, size_t* mostAttributes) {
    size_t n = 0;
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling()) {
        n += 1 + DomNodes(c, mostAttributes);
        if (const TiXmlElement* e = c->ToElement()) {
            size_t attributes = 0;
            for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
                ++attributes;
            n += attributes;
            *mostAttributes = std::max(*mostAttributes, attributes);
        }
    }
    return n;
}

// The measure must never count fewer nodes or attributes than TinyXML builds, whatever the text, or the
// limits could be passed by a text written to fool the scan.
TEST(HugeGameFile, NodeMeasureNeverCountsLessThanTinyXml) {
    const char* pieces[] = {"<a>",
                            "<b x='1' y=\"2\">",
                            "</a>",
                            "</b>",
                            "<c/>",
                            "<!-- <a> -->",
                            "<![CDATA[<a>]]>",
                            "texte",
                            " ",
                            "&#x",
                            "x;",
                            "&amp;",
                            "\xE9",
                            "\"",
                            "'",
                            "<a v=\"",
                            "\">",
                            " z='3'",
                            "<?xml version='1.0' encoding='UTF-8'?>",
                            "<?xml encoding='latin1'?>",
                            "\xEF\xBB\xBF",
                            "<!DOCTYPE x>",
                            "<?php ?>",
                            ">",
                            "=",
                            "\xF0",
                            "<",
                            "/>",
                            "<d e=f g=h>",
                            "\n"};
    std::mt19937 rng(20261215);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        std::string padded = text;
        padded.append(4, '\0');
        TiXmlDocument doc;
        doc.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        size_t mostAttributes = 0;
        const size_t built = DomNodes(&doc, &mostAttributes);
        const XmlMeasure measured = MeasureXml(padded.c_str(), 1000, SIZE_MAX - 1, 1000);
        ASSERT_GE(measured.nodes, built) << text;
        ASSERT_GE(measured.attributes, mostAttributes) << text;
    }
}

// A game file given with --xml that cannot be read fails the run, as a packaged file that cannot be read does.
TEST(HugeGameFile, UnreadableXmlGivenToRunFailsTheRun) {
    const std::string dir = robust::GameDir();
    WriteWholeFile(dir + "/bad.xml", "<Game><Info></Game>");
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "2", "--xml", "bad.xml"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("Chargement, erreur : Erreur lors du chargement : "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Chargement de la scène"), std::string::npos) << r.out;
}

} // namespace
