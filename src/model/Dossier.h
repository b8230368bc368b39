// Dossier: an image folder of the editor. The player keeps folders but never uses them.
#pragma once

#include <string>
#include <vector>

class Dossier {
public:
    ~Dossier() = default;

    std::string nom = "Dossier sans nom";
    std::vector<std::string> images;

    // Files an image name in the folder of index `dossier`.
    static void Add(std::vector<Dossier>* dossiers, int dossier, const std::string& image);
    // Removes an image name from the folder of index `dossier`, or from every folder with -1.
    static void RemoveImage(std::vector<Dossier>* dossiers, int dossier, const std::string& image);
    // Renames an image in every folder.
    static void ReplaceNomImage(std::vector<Dossier>* dossiers, const std::string& ancien,
                                const std::string& nouveau);
};
