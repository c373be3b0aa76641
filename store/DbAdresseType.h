#pragma once

// Kind of a node in the database (adresse.IdType), as the insert procedures write it.
namespace DbAdresseType {
inline constexpr int CMSI = 2;
inline constexpr int ECS = 3;
inline constexpr int Rack = 4;
inline constexpr int Bus = 5;
inline constexpr int RTX4 = 6;
inline constexpr int Voie = 7;
inline constexpr int Fonction = 8; // a UGA when fonction.IDTypeFonction is 9
inline constexpr int Zone = 9;
inline constexpr int LineDevice = 10;
} // namespace DbAdresseType
