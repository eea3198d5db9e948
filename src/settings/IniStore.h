#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QString>

namespace quivvo {

/**
 * The configuration file: an INI image kept in memory and written through to disk on every change.
 *
 * The file is located and loaded lazily at the first read or write. Section and key names compare without
 * regard to case; order and letter case are kept as they came in. Every write rewrites the whole file
 * (CR LF line ends, an empty line after each section) through a temporary file renamed over the old one.
 */
class IniStore final {
public:
    /**
     * @param roamingFolder yields the user's roaming application-data folder (empty when there is none);
     *        asked once, at the first use.
     * @param relativePath the file below that folder, '/'-separated, e.g. "Brambleworth/quivvoPad/quivvoPad.ini".
     */
    IniStore(std::function<QString()> roamingFolder, QString relativePath);

    /** The full path of the file; resolves the storage (creating its folders) if that has not happened. */
    QString filePath();

    int readInteger(const QString& section, const QString& key, int defaultValue);
    bool readBool(const QString& section, const QString& key, bool defaultValue);
    QString readString(const QString& section, const QString& key, const QString& defaultValue);

    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeString(const QString& section, const QString& key, const QString& value);

    /** Parses an integer as the store reads one ("0x"/"$"/"x" hex, sign, leading blanks); nothing if invalid. */
    static std::optional<int> parseInteger(const QString& text);

private:
    struct Line {
        QString name;  // entry name; empty for a bare line
        QString value; // entry value, or the whole text of a bare line
        bool isEntry = false;
    };
    struct Section {
        QString name;
        QList<Line> lines;
    };

    void resolve();
    void load(const QString& path);
    void write(const QString& section, const QString& key, const QString& value);
    void save();
    QByteArray serialize() const;
    Section* findSection(const QString& name);
    static Line* findEntry(Section& section, const QString& key);

    std::function<QString()> m_roamingFolder;
    QString m_relativePath;
    bool m_resolved = false;
    QString m_filePath;
    QList<Section> m_sections;
};

} // namespace quivvo
