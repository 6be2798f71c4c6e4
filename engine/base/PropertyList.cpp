/*
 * Converts XML property lists to engine containers and back, using pugixml for the XML itself.
 * Reading starts in createFromData, which parses the text, checks for a plist root with one value
 * and passes that value to Reader; value, dictionary and array then call one another, one level
 * deeper each time. A null result means failure at every level, and the reason waits in Reader
 * until createFromData logs it. The typed and file-based functions wrap that path. Writing goes
 * the other way, from toXml through writeValue.
 */
#include "base/PropertyList.h"

#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/NestingLimit.h"
#include "base/String.h"

namespace engine {

namespace {

struct Reader {
    std::string problem;

    // Returns null so that a caller can report and give up in one statement. The first problem
    // recorded is kept.
    Ref* fail(const std::string& what, const pugi::xml_node& node)
    {
        if (problem.empty()) problem = what + " at offset " + std::to_string(node.offset_debug());
        return nullptr;
    }

    // The parser keeps blank text that is an element's sole child, so an empty dict written over
    // two lines still holds a text node to skip. CDATA counts as text even when blank.
    static bool isSpace(const pugi::xml_node& node)
    {
        if (node.type() != pugi::node_pcdata) return false;
        for (const char* c = node.value(); *c; ++c) {
            if (!std::strchr(" \t\r\n", *c)) return false;
        }
        return true;
    }

    // The element children; comments, processing instructions and blank text
    // between elements are skipped, other text is an error.
    bool elements(const pugi::xml_node& parent, std::vector<pugi::xml_node>& out)
    {
        for (pugi::xml_node child : parent.children()) {
            if (child.type() == pugi::node_element) {
                out.push_back(child);
            } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !isSpace(child)) {
                fail("stray text in <" + std::string(parent.name()) + ">", child);
                return false;
            }
        }
        return true;
    }

    // Text may be split over several nodes: a, a CDATA section holding b, then c are three nodes
    // and give abc.
    static std::string textOf(const pugi::xml_node& node)
    {
        std::string text;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        }
        return text;
    }

    static std::string trimmed(const std::string& text)
    {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return {};
        // For a blank, 5 and a newline, first and last are both 1, so the length is 1 and the
        // result is 5.
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    }

    Ref* value(const pugi::xml_node& node, int depth)
    {
        // The root value has depth 0, so depth 256 is still read and 257 is refused before any
        // further recursion.
        if (depth > maxNestingDepth)
            return fail("nesting deeper than " + std::to_string(maxNestingDepth), node);
        const std::string_view name = node.name();
        if (name == "dict") return dictionary(node, depth);
        if (name == "array") return array(node, depth);
        if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data") {
            // textOf looks only at direct text children, so without this check the content of a
            // nested element would vanish silently.
            if (node.find_child([](const pugi::xml_node& c) { return c.type() == pugi::node_element; }))
                return fail("element inside <" + std::string(name) + ">", node);
            // Only a string's text is kept exactly; numbers and dates lose surrounding blanks.
            return String::create(name == "string" ? textOf(node) : trimmed(textOf(node)));
        }
        if (name == "true" || name == "false") return String::create(std::string(name));
        return fail("unknown element <" + std::string(name) + ">", node);
    }

    Ref* dictionary(const pugi::xml_node& node, int depth)
    {
        std::vector<pugi::xml_node> children;
        if (!elements(node, children)) return nullptr;
        Dictionary* result = Dictionary::create();
        // Children are taken in pairs. With three of them, i is 2 on the last round and i + 1
        // equals the size, so a third child named key is reported as lacking a value.
        for (std::size_t i = 0; i < children.size(); i += 2) {
            if (std::string_view(children[i].name()) != "key") return fail("<dict> entry without <key>", children[i]);
            if (i + 1 == children.size()) return fail("<key> without a value", children[i]);
            Ref* item = value(children[i + 1], depth + 1);
            // The inner failure has already recorded its problem; the half-filled dictionary is
            // left to the autorelease pool.
            if (!item) return nullptr;
            result->setObject(item, textOf(children[i]));
        }
        return result;
    }

    Ref* array(const pugi::xml_node& node, int depth)
    {
        std::vector<pugi::xml_node> children;
        if (!elements(node, children)) return nullptr;
        Array* result = Array::create();
        for (const auto& child : children) {
            Ref* item = value(child, depth + 1);
            if (!item) return nullptr;
            result->addObject(item);
        }
        return result;
    }
};

// The runtime type picks the element; a null pointer fails all three casts and writes nothing.
void writeValue(pugi::xml_node parent, const Ref* object)
{
    if (const auto* dictionary = dynamic_cast<const Dictionary*>(object)) {
        pugi::xml_node node = parent.append_child("dict");
        for (const auto& [key, item] : *dictionary) {
            node.append_child("key").text().set(key.c_str());
            writeValue(node, item);
        }
    } else if (const auto* array = dynamic_cast<const Array*>(object)) {
        pugi::xml_node node = parent.append_child("array");
        for (const Ref* item : *array) writeValue(node, item);
    } else if (const auto* text = dynamic_cast<const String*>(object)) {
        parent.append_child("string").text().set(text->getText().c_str());
    }
}
}  // namespace

Ref* PropertyList::createFromData(std::string_view data, const std::string& source)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        log("PropertyList: %s is not valid XML: %s at offset %td", source.c_str(), parsed.description(),
            parsed.offset);
        return nullptr;
    }
    const pugi::xml_node plist = document.document_element();
    Reader reader;
    std::vector<pugi::xml_node> roots;
    // Stays null on every failure below, so one log call covers them all.
    Ref* root = nullptr;
    if (std::string_view(plist.name()) != "plist") {
        reader.fail("root element is <" + std::string(plist.name()) + ">, not <plist>", plist);
    } else if (reader.elements(plist, roots)) {
        if (roots.size() != 1) {
            reader.fail("<plist> holds " + std::to_string(roots.size()) + " values, not 1", plist);
        } else {
            root = reader.value(roots.front(), 0);
        }
    }
    if (!root) log("PropertyList: %s is malformed: %s", source.c_str(), reader.problem.c_str());
    return root;
}

Dictionary* PropertyList::createDictionaryFromData(std::string_view data, const std::string& source)
{
    Ref* root = createFromData(data, source);
    auto* dictionary = dynamic_cast<Dictionary*>(root);
    // A null root was logged by createFromData already, so this line is for a valid list of
    // another type.
    if (root && !dictionary) log("PropertyList: %s holds no dictionary at its root", source.c_str());
    return dictionary;
}

Dictionary* PropertyList::createDictionaryFromFile(const std::string& name)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        log("PropertyList: %s not found", name.c_str());
        return nullptr;
    }
    // The resolved path, not the requested name, becomes the source named in later log lines.
    return createDictionaryFromData(FileUtils::getInstance()->getStringFromFile(path), path);
}

Array* PropertyList::createArrayFromFile(const std::string& name)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        log("PropertyList: %s not found", name.c_str());
        return nullptr;
    }
    Ref* root = createFromData(FileUtils::getInstance()->getStringFromFile(path), path);
    auto* array = dynamic_cast<Array*>(root);
    if (root && !array) log("PropertyList: %s holds no array at its root", path.c_str());
    return array;
}

std::string PropertyList::toXml(const Ref* root)
{
    pugi::xml_document document;
    // pugixml's own declaration for UTF-8 output would give only the version; adding the node
    // states the encoding too.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    std::ostringstream out;
    document.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool PropertyList::writeToFile(const Ref* root, const std::string& path)
{
    return FileUtils::getInstance()->writeStringToFile(toXml(root), path);
}

}  // namespace engine
