#include "reports/DocxDocument.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "reports/DocxXml.h"
#include "text/Utf32Text.h"

namespace corvane {
namespace {

constexpr char kOfficeDocumentType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

bool Fail(std::string* error, const std::string& what) {
    if (error) {
        *error = what;
    }
    return false;
}

bool Is(const pugi::xml_node& node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

bool Parse(const DocxPackage::Part& part, pugi::xml_document& doc, std::string* error) {
    // Keep a text element holding only spaces.
    const pugi::xml_parse_result r = doc.load_buffer(
        part.data.data(), part.data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    return r ? true : Fail(error, part.name + ": " + r.description());
}

// The main part named by the package relationships.
std::string MainPartName(const DocxPackage& package) {
    const DocxPackage::Part* rels = package.Find("_rels/.rels");
    pugi::xml_document doc;
    if (rels && doc.load_buffer(rels->data.data(), rels->data.size())) {
        for (const pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
            if (std::string_view(r.attribute("Type").value()) == kOfficeDocumentType) {
                std::string target = r.attribute("Target").value();
                if (!target.empty() && target.front() == '/') {
                    target.erase(0, 1);
                }
                return target;
            }
        }
    }
    return "word/document.xml";
}

bool ReadRun(const pugi::xml_node& r, DocxRun& run, std::string* error) {
    for (const pugi::xml_node c : r.children()) {
        if (c.type() != pugi::node_element) {
            continue;
        }
        if (Is(c, "w:rPr")) {
            run.props = docx::NodeXml(c);
            run.sizeHalfPoints = docx::ReadRunSize(c);
        } else if (Is(c, "w:t")) {
            run.text += Utf8ToU32(c.text().get());
        } else if (Is(c, "w:tab")) {
            run.text += U'\t';
        } else if (!Is(c, "w:lastRenderedPageBreak")) {
            return Fail(error, std::string("the template holds <") + c.name() +
                                   "> in a run, which the report cannot keep");
        }
    }
    return true;
}

bool ReadParagraph(const pugi::xml_node& p, DocxParagraph& para, std::string* error) {
    for (const pugi::xml_node c : p.children()) {
        if (c.type() != pugi::node_element) {
            continue;
        }
        if (Is(c, "w:pPr")) {
            docx::ReadParagraphFormat(c, para.format);
            for (const pugi::xml_node prop : c.children()) {
                if (Is(prop, "w:sectPr")) {
                    return Fail(error, "the template has more than one section");
                }
                if (Is(prop, "w:pageBreakBefore")) {
                    const pugi::xml_attribute v = prop.attribute("w:val");
                    para.pageBreakBefore = !v || v.as_bool();
                    continue;
                }
                if (Is(prop, "w:rPr")) {
                    para.mark.props = docx::NodeXml(prop);
                    para.mark.sizeHalfPoints = docx::ReadRunSize(prop);
                }
                para.props.emplace_back(prop.name(), docx::NodeXml(prop));
            }
        } else if (Is(c, "w:r")) {
            DocxRun run;
            if (!ReadRun(c, run, error)) {
                return false;
            }
            para.runs.push_back(std::move(run));
        } else if (!Is(c, "w:proofErr") && !Is(c, "w:bookmarkStart") && !Is(c, "w:bookmarkEnd")) {
            return Fail(error, std::string("the template holds <") + c.name() +
                                   "> in a paragraph, which the report cannot keep");
        }
    }
    return true;
}

void ReadPageSetup(const pugi::xml_node& sect, DocxPageSetup& page) {
    auto set = [](int& field, std::optional<int> v) {
        if (v && *v >= 0) {
            field = *v;
        }
    };
    const pugi::xml_node size = sect.child("w:pgSz");
    set(page.width, docx::IntAttribute(size, "w:w"));
    set(page.height, docx::IntAttribute(size, "w:h"));
    const pugi::xml_node margins = sect.child("w:pgMar");
    set(page.top, docx::IntAttribute(margins, "w:top"));
    set(page.bottom, docx::IntAttribute(margins, "w:bottom"));
    set(page.left, docx::IntAttribute(margins, "w:left"));
    set(page.right, docx::IntAttribute(margins, "w:right"));
    set(page.firstPageNumber, docx::IntAttribute(sect.child("w:pgNumType"), "w:start"));
}

// <w:pPr> with the page break put where the schema orders it: after the
// style and the keep-with flags.
void AppendParagraphProps(std::string& out, const DocxParagraph& p) {
    if (p.props.empty() && !p.pageBreakBefore) {
        return;
    }
    out += "<w:pPr>";
    bool breakWritten = !p.pageBreakBefore;
    for (const auto& [name, xml] : p.props) {
        if (!breakWritten && name != "w:pStyle" && name != "w:keepNext" && name != "w:keepLines") {
            out += "<w:pageBreakBefore/>";
            breakWritten = true;
        }
        out += xml;
    }
    if (!breakWritten) {
        out += "<w:pageBreakBefore/>";
    }
    out += "</w:pPr>";
}

// A picture inline in its paragraph, its namespaces declared where they are
// used so that any template's root element will do.
void AppendPicture(std::string& out, const DocxPicture& picture, int id) {
    constexpr long long kEmuPerTwip = 635;
    const std::string cx = std::to_string(picture.widthTwips * kEmuPerTwip);
    const std::string cy = std::to_string(picture.heightTwips * kEmuPerTwip);
    const std::string n = std::to_string(id);
    out +=
        "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
        "<wp:extent cx=\"" +
        cx + "\" cy=\"" + cy + "\"/><wp:docPr id=\"" + n + "\" name=\"图片 " + n +
        "\"/>"
        "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:nvPicPr><pic:cNvPr id=\"" +
        n + "\" name=\"image" + n +
        ".png\"/>"
        "<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
        picture.relationId +
        "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
        "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        cx + "\" cy=\"" + cy +
        "\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// Relationship ids of the images a report adds; no template uses this prefix.
constexpr char kImageRelationPrefix[] = "rIdCorvaneImage";
constexpr char kImageRelationType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

void AppendParagraph(std::string& out, const DocxParagraph& p) {
    out += "<w:p>";
    AppendParagraphProps(out, p);
    if (p.picture) {
        const std::string& rel = p.picture->relationId;
        AppendPicture(out, *p.picture,
                      1000 + std::atoi(rel.c_str() + std::strlen(kImageRelationPrefix)));
    }
    for (const DocxRun& run : p.runs) {
        if (run.text.empty()) {
            continue;
        }
        out += "<w:r>";
        out += run.props;
        std::size_t start = 0;
        while (start <= run.text.size()) {
            const std::size_t tab = std::min(run.text.find(U'\t', start), run.text.size());
            if (tab > start) {
                out += "<w:t xml:space=\"preserve\">";
                docx::AppendEscaped(out, std::u32string_view(run.text).substr(start, tab - start));
                out += "</w:t>";
            }
            if (tab < run.text.size()) {
                out += "<w:tab/>";
            }
            start = tab + 1;
        }
        out += "</w:r>";
    }
    out += "</w:p>";
}

void AppendTable(std::string& out, const DocxTable& t) {
    out += "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>";
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        out += std::string("<w:") + side +
               " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
    }
    out += "</w:tblBorders>";
    out += "<w:tblLayout w:type=\"fixed\"/><w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>";
    for (int c = 0; c < t.columns; ++c) {
        out += "<w:gridCol w:w=\"" + std::to_string(t.At(0, c).widthTwips) + "\"/>";
    }
    out += "</w:tblGrid>";
    for (int r = 0; r < t.rows; ++r) {
        out += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
        for (int c = 0; c < t.columns; ++c) {
            const DocxCell& cell = t.At(r, c);
            out += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(cell.widthTwips) +
                   "\" w:type=\"dxa\"/><w:vAlign w:val=\"center\"/></w:tcPr>";
            AppendParagraph(out, cell.paragraph);
            out += "</w:tc>";
        }
        out += "</w:tr>";
    }
    out += "</w:tbl>";
}

}  // namespace

std::size_t DocxParagraph::Length() const {
    std::size_t n = 0;
    for (const DocxRun& r : runs) {
        n += r.text.size();
    }
    return n;
}

std::u32string DocxParagraph::Text() const {
    std::u32string s;
    for (const DocxRun& r : runs) {
        s += r.text;
    }
    return s;
}

void DocxParagraph::Insert(std::size_t offset, std::u32string_view text) {
    if (text.empty()) {
        return;
    }
    if (runs.empty()) {
        runs.push_back(mark);
        runs.back().text.assign(text);
        return;
    }
    std::size_t pos = 0;
    for (DocxRun& run : runs) {
        if (offset <= pos + run.text.size()) {
            run.text.insert(offset - pos, text);
            return;
        }
        pos += run.text.size();
    }
    runs.back().text.append(text);
}

void DocxParagraph::Erase(std::size_t offset, std::size_t count) {
    std::size_t pos = 0;
    for (DocxRun& run : runs) {
        const std::size_t len = run.text.size();
        if (count > 0 && offset < pos + len) {
            const std::size_t at = offset - pos;
            const std::size_t n = std::min(count, len - at);
            run.text.erase(at, n);
            count -= n;
            offset += n;
        }
        pos += len;
    }
    std::erase_if(runs, [](const DocxRun& r) { return r.text.empty(); });
}

DocxParagraph DocxParagraph::SplitAt(std::size_t offset) {
    DocxParagraph tail = EmptyCopy();
    std::size_t pos = 0;
    std::size_t keep = runs.size();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        DocxRun& run = runs[i];
        const std::size_t len = run.text.size();
        if (keep == runs.size() && offset < pos + len) {
            const std::size_t at = offset - pos;
            if (at > 0) {
                DocxRun rest = run;
                rest.text.erase(0, at);
                run.text.erase(at);
                tail.runs.push_back(std::move(rest));
                keep = i + 1;
            } else {
                tail.runs.push_back(std::move(run));
                keep = i;
            }
        } else if (keep != runs.size()) {
            tail.runs.push_back(std::move(run));
        }
        pos += len;
    }
    runs.resize(keep);
    if (tail.runs.empty() && !runs.empty()) {
        // Typing goes on in the formatting it had before the break.
        tail.mark.props = runs.back().props;
        tail.mark.sizeHalfPoints = runs.back().sizeHalfPoints;
    }
    return tail;
}

void DocxParagraph::Replace(std::u32string_view text) {
    runs.clear();
    Insert(0, text);
}

DocxParagraph DocxParagraph::EmptyCopy() const {
    DocxParagraph p;
    p.format = format;
    p.props = props;
    p.mark = mark;
    p.mark.text.clear();
    return p;
}

bool DocxDocument::Load(const DocxPackage& package, std::string* error) {
    blocks.clear();
    page = {};
    mainPartName_ = MainPartName(package);
    const DocxPackage::Part* main = package.Find(mainPartName_);
    if (!main) {
        return Fail(error, "the package has no document part " + mainPartName_);
    }
    const std::string stylesName =
        mainPartName_.substr(0, mainPartName_.rfind('/') + 1) + "styles.xml";
    if (const DocxPackage::Part* stylesPart = package.Find(stylesName)) {
        const std::string_view xml(reinterpret_cast<const char*>(stylesPart->data.data()),
                                   stylesPart->data.size());
        if (!styles.Parse(xml, error)) {
            return false;
        }
    } else {
        styles.Parse({});
    }

    pugi::xml_document doc;
    if (!Parse(*main, doc, error)) {
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node body = root.child("w:body");
    if (!Is(root, "w:document") || !body) {
        return Fail(error, mainPartName_ + " is not a word-processing document");
    }
    rootStartTag_ = "<w:document";
    for (const pugi::xml_attribute a : root.attributes()) {
        rootStartTag_ += std::string(" ") + a.name() + "=\"";
        docx::AppendEscaped(rootStartTag_, std::string_view(a.value()));
        rootStartTag_ += "\"";
    }
    rootStartTag_ += ">";

    sectionProps_.clear();
    for (const pugi::xml_node c : body.children()) {
        if (c.type() != pugi::node_element) {
            continue;
        }
        if (Is(c, "w:p")) {
            DocxParagraph p;
            if (!ReadParagraph(c, p, error)) {
                return false;
            }
            blocks.emplace_back(std::move(p));
        } else if (Is(c, "w:sectPr")) {
            sectionProps_ = docx::NodeXml(c);
            ReadPageSetup(c, page);
        } else if (!Is(c, "w:bookmarkStart") && !Is(c, "w:bookmarkEnd")) {
            return Fail(error, std::string("the template holds <") + c.name() +
                                   ">, which the report cannot keep");
        }
    }
    if (blocks.empty()) {
        return Fail(error, "the template has no paragraphs");
    }
    package_ = package;
    return true;
}

std::vector<std::uint8_t> DocxDocument::MainPart() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    out += rootStartTag_;
    out += "<w:body>";
    for (const DocxBlock& block : blocks) {
        if (const auto* p = std::get_if<DocxParagraph>(&block)) {
            AppendParagraph(out, *p);
        } else {
            AppendTable(out, *std::get<std::unique_ptr<DocxTable>>(block));
        }
    }
    out += sectionProps_;
    out += "</w:body></w:document>";
    return {out.begin(), out.end()};
}

std::string DocxDocument::AddImage(std::vector<std::uint8_t> png) {
    images_.push_back(std::move(png));
    return kImageRelationPrefix + std::to_string(images_.size());
}

DocxPackage DocxDocument::Save() const {
    DocxPackage package = package_;
    package.Set(mainPartName_, MainPart());
    if (images_.empty()) {
        return package;
    }
    // The images as parts beside the main part, named by its relationships,
    // and PNG among the package's content types.
    const std::size_t slash = mainPartName_.rfind('/') + 1;
    const std::string folder = mainPartName_.substr(0, slash);
    const std::string relsName = folder + "_rels/" + mainPartName_.substr(slash) + ".rels";
    pugi::xml_document rels;
    if (const DocxPackage::Part* part = package.Find(relsName)) {
        rels.load_buffer(part->data.data(), part->data.size());
    }
    pugi::xml_node root = rels.child("Relationships");
    if (!root) {
        root = rels.append_child("Relationships");
        root.append_attribute("xmlns") =
            "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const std::string target = "media/corvane-image" + std::to_string(i + 1) + ".png";
        package.Set(folder + target, images_[i]);
        pugi::xml_node r = root.append_child("Relationship");
        r.append_attribute("Id") = (kImageRelationPrefix + std::to_string(i + 1)).c_str();
        r.append_attribute("Type") = kImageRelationType;
        r.append_attribute("Target") = target.c_str();
    }
    const auto bytes = [](const pugi::xml_document& doc) {
        std::string text;
        struct Writer : pugi::xml_writer {
            std::string* out;
            void write(const void* data, std::size_t size) override {
                out->append(static_cast<const char*>(data), size);
            }
        } writer;
        writer.out = &text;
        doc.save(writer, "", pugi::format_raw);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    package.Set(relsName, bytes(rels));

    pugi::xml_document types;
    if (const DocxPackage::Part* part = package.Find("[Content_Types].xml")) {
        types.load_buffer(part->data.data(), part->data.size());
    }
    pugi::xml_node typesRoot = types.child("Types");
    bool hasPng = false;
    for (const pugi::xml_node d : typesRoot.children("Default")) {
        std::string ext = d.attribute("Extension").value();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        hasPng = hasPng || ext == "png";
    }
    if (typesRoot && !hasPng) {
        pugi::xml_node d = typesRoot.prepend_child("Default");
        d.append_attribute("Extension") = "png";
        d.append_attribute("ContentType") = "image/png";
        package.Set("[Content_Types].xml", bytes(types));
    }
    return package;
}

std::vector<std::string> DocxDocument::Lines() const {
    std::vector<std::string> lines;
    for (const DocxBlock& block : blocks) {
        if (const auto* p = std::get_if<DocxParagraph>(&block)) {
            if (p->pageBreakBefore) {
                lines.emplace_back("\f");
            }
            lines.push_back(U32ToUtf8(p->Text()));
            continue;
        }
        const DocxTable& t = *std::get<std::unique_ptr<DocxTable>>(block);
        for (int r = 0; r < t.rows; ++r) {
            std::string line;
            for (int c = 0; c < t.columns; ++c) {
                line += (c ? "\t" : "") + U32ToUtf8(t.At(r, c).paragraph.Text());
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace corvane
