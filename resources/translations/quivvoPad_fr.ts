<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>NudgeRules</name>
    <message>
        <source>paused until resumed</source>
        <translation>en pause jusqu’à la reprise</translation>
    </message>
    <message>
        <source>paused until %1</source>
        <translation>en pause jusqu’à %1</translation>
    </message>
    <message>
        <source>paused: screen locked</source>
        <translation>en pause : écran verrouillé</translation>
    </message>
    <message>
        <source>paused: screen locked since %1</source>
        <translation>en pause : écran verrouillé depuis %1</translation>
    </message>
    <message>
        <source>paused: on battery</source>
        <translation>en pause : sur batterie</translation>
    </message>
    <message>
        <source>paused: on battery at %1 %</source>
        <translation>en pause : sur batterie à %1 %</translation>
    </message>
    <message>
        <source>paused: outside working hours until %1</source>
        <translation>en pause : hors des heures de travail jusqu’à %1</translation>
    </message>
    <message>
        <source>paused: away since %1</source>
        <translation>en pause : absent depuis %1</translation>
    </message>
    <message>
        <source>paused: no external display</source>
        <translation>en pause : aucun écran externe</translation>
    </message>
    <message>
        <source>paused: %1 does not run</source>
        <translation>en pause : %1 ne tourne pas</translation>
    </message>
    <message>
        <source>paused: none of %1 runs</source>
        <translation>en pause : aucun de %1 ne tourne</translation>
    </message>
    <message>
        <source>paused: a full-screen window is in front</source>
        <translation>en pause : une fenêtre plein écran est au premier plan</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <comment>Translate this string to the string &apos;LTR&apos; in left-to-right languages or to &apos;RTL&apos; in right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.</comment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>TfAbout</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TfRules</name>
    <message>
        <source>quivvoPad - When To Pause</source>
        <translation>quivvoPad - Quand faire une pause</translation>
    </message>
    <message>
        <source>Pause While Locked :</source>
        <translation>Pause si verrouillé :</translation>
    </message>
    <message>
        <source>Pause On Battery :</source>
        <translation>Pause sur batterie :</translation>
    </message>
    <message>
        <source>Only Below :</source>
        <translation>Seulement sous :</translation>
    </message>
    <message>
        <source>% charge</source>
        <translation>% de charge</translation>
    </message>
    <message>
        <source>0: at any charge</source>
        <translation>0 : quelle que soit la charge</translation>
    </message>
    <message>
        <source>Working Hours Only :</source>
        <translation>Heures de travail seulement :</translation>
    </message>
    <message>
        <source>From :</source>
        <translation>De :</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>À :</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TfSettings</name>
    <message>
        <source>quivvoPad Settings</source>
        <translation>Paramètres de quivvoPad</translation>
    </message>
    <message>
        <source>Run At Start Up :</source>
        <translation>Lancer au démarrage :</translation>
    </message>
    <message>
        <source>Minimize At Start Up :</source>
        <translation>Réduire au démarrage :</translation>
    </message>
    <message>
        <source>Stealth Mode :</source>
        <translation>Mode furtif :</translation>
    </message>
    <message>
        <source>Run Every :</source>
        <translation>Exécuter toutes les :</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Mouse Move :</source>
        <translation>Déplacement de la souris :</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Theme :</source>
        <translation>Thème :</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>When to pause…</source>
        <translation>Quand faire une pause…</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
</context>
<context>
    <name>TfSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>Écran de démarrage</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement…</translation>
    </message>
</context>
<context>
    <name>TfUpdate</name>
    <message>
        <source>quivvoPad - Check For Update</source>
        <translation>quivvoPad - Rechercher une mise à jour</translation>
    </message>
    <message>
        <source>     quivvoPad Updates</source>
        <translation>     Mises à jour de quivvoPad</translation>
    </message>
    <message>
        <source>CHECK FOR UPDATES</source>
        <translation>RECHERCHER DES MISES À JOUR</translation>
    </message>
    <message>
        <source>This Version :</source>
        <translation>Cette version :</translation>
    </message>
    <message>
        <source>Available Version :</source>
        <translation>Version disponible :</translation>
    </message>
    <message>
        <source>INSTALL</source>
        <translation>INSTALLER</translation>
    </message>
</context>
<context>
    <name>ThemeManager</name>
    <message>
        <source>Style &apos;%1&apos; not found</source>
        <translation>Style « %1 » introuvable</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>TquivvoForm</name>
    <message>
        <source>Idle Time :</source>
        <translation>Temps d’inactivité :</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Settings	Ctrl+S</source>
        <translation>Paramètres	Ctrl+S</translation>
    </message>
    <message>
        <source>About	Ctrl+A</source>
        <translation>À propos	Ctrl+A</translation>
    </message>
    <message>
        <source>Check For Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>&amp;Quit	Ctrl+Q</source>
        <translation>&amp;Quitter	Ctrl+Q</translation>
    </message>
</context>
<context>
    <name>UpdateFetcher</name>
    <message>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 secondes</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 Kio</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>The update document is larger than %1</source>
        <translation>Le document de mise à jour dépasse %1</translation>
    </message>
    <message>
        <source>The secure connection to the update server %1 failed: its certificate or TLS handshake was not accepted (%2)</source>
        <translation>La connexion sécurisée au serveur de mise à jour %1 a échoué : son certificat ou la négociation TLS n’a pas été accepté (%2)</translation>
    </message>
    <message>
        <source>Could not fetch the update document from %1: %2</source>
        <translation>Impossible de récupérer le document de mise à jour depuis %1 : %2</translation>
    </message>
    <message>
        <source>The update server did not answer within %1: the request timed out</source>
        <translation>Le serveur de mise à jour n’a pas répondu en %1 : la requête a expiré</translation>
    </message>
    <message>
        <source>The update check was interrupted before the server answered</source>
        <translation>La recherche de mise à jour a été interrompue avant la réponse du serveur</translation>
    </message>
    <message>
        <source>The update address &quot;%1&quot; is not an http or https address</source>
        <translation>L’adresse de mise à jour « %1 » n’est pas une adresse http ou https</translation>
    </message>
    <message>
        <source>Too many redirections (more than %1) while fetching the update document</source>
        <translation>Trop de redirections (plus de %1) lors de la récupération du document de mise à jour</translation>
    </message>
    <message>
        <source>The update server redirected to &quot;%1&quot;, which is not an http or https address</source>
        <translation>Le serveur de mise à jour a redirigé vers « %1 », qui n’est pas une adresse http ou https</translation>
    </message>
    <message>
        <source>The update server redirected from a secure address to the insecure &quot;%1&quot;; the update document would not be authenticated there</source>
        <translation>Le serveur de mise à jour a redirigé d’une adresse sécurisée vers l’adresse non sécurisée « %1 » ; le document de mise à jour n’y serait pas authentifié</translation>
    </message>
    <message>
        <source>Unknown character set &quot;%1&quot; in the update server&apos;s answer</source>
        <translation>Jeu de caractères « %1 » inconnu dans la réponse du serveur de mise à jour</translation>
    </message>
</context>
<context>
    <name>quivvo::ActivityIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Occupé</translation>
    </message>
</context>
<context>
    <name>quivvo::NumberBox</name>
    <message>
        <source>Increase</source>
        <translation>Augmenter</translation>
    </message>
    <message>
        <source>Decrease</source>
        <translation>Diminuer</translation>
    </message>
</context>
<context>
    <name>quivvo::ProgressStatus</name>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>quivvo::StatusLight</name>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>quivvo::Tdm</name>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Impossible d’enregistrer les données de « %1 »</translation>
    </message>
</context>
<context>
    <name>quivvo::TfAbout</name>
    <message>
        <source>Operation System</source>
        <translation>Système d’exploitation</translation>
    </message>
</context>
<context>
    <name>quivvo::TfRules</name>
    <message>
        <source>The working hours cannot begin and end at the same time; this change is not stored.</source>
        <translation>Les heures de travail ne peuvent pas commencer et finir à la même heure ; cette modification n’est pas enregistrée.</translation>
    </message>
    <message>
        <source>At least one working day must stay chosen.</source>
        <translation>Au moins un jour de travail doit rester sélectionné.</translation>
    </message>
    <message>
        <source>The working hours in the settings file cannot be read: %1. The defaults are shown, and are stored once you change the hours.</source>
        <translation>Les heures de travail du fichier de paramètres sont illisibles : %1. Les valeurs par défaut sont affichées et seront enregistrées dès que vous modifierez les heures.</translation>
    </message>
</context>
<context>
    <name>quivvo::TfSplashScreen</name>
    <message>
        <source>%1  ver : %2</source>
        <extracomment>The program&apos;s name, then its version number.</extracomment>
        <translation>%1  version : %2</translation>
    </message>
</context>
<context>
    <name>quivvo::TfUpdate</name>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Indice de liste hors limites (%1)</translation>
    </message>
    <message>
        <source>There is a new version available : %1</source>
        <translation>Une nouvelle version est disponible : %1</translation>
    </message>
    <message>
        <source>You have the most current version : %1</source>
        <translation>Vous avez la version la plus récente : %1</translation>
    </message>
    <message>
        <source>Checking for update...</source>
        <translation>Recherche de mise à jour…</translation>
    </message>
    <message>
        <source>Feature not yet complete, please visit %1 to download the latest version</source>
        <translation>Fonction pas encore terminée, veuillez visiter %1 pour télécharger la dernière version</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleShortcut</name>
    <message>
        <source>This desktop does not let programs set a shortcut of their own. Bind &quot;quivvoPad --toggle&quot; to keys in the desktop&apos;s keyboard settings instead.</source>
        <translation>Ce bureau ne permet pas aux programmes de définir leur propre raccourci. Associez plutôt « quivvoPad --toggle » à des touches dans les réglages du clavier du bureau.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a key combination. Choose other keys.</source>
        <translation>« %1 » n’est pas une combinaison de touches. Choisissez d’autres touches.</translation>
    </message>
    <message>
        <source>%1 is in use by another program. Choose other keys.</source>
        <translation>%1 est utilisé par un autre programme. Choisissez d’autres touches.</translation>
    </message>
    <message>
        <source>This keyboard has no key for %1. Choose other keys.</source>
        <translation>Ce clavier n’a pas de touche pour %1. Choisissez d’autres touches.</translation>
    </message>
    <message>
        <source>The desktop did not allow the shortcut %1.</source>
        <translation>Le bureau n’a pas autorisé le raccourci %1.</translation>
    </message>
</context>
<context>
    <name>quivvo::ToggleSwitch</name>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
</context>
<context>
    <name>quivvo::TquivvoForm</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>15 minutes</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 heure</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 heures</translation>
    </message>
    <message>
        <source>Until resumed</source>
        <translation>Jusqu’à la reprise</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>active</source>
        <translation>actif</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>inactif</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>quivvoPad paused until resumed</source>
        <translation>quivvoPad en pause jusqu’à la reprise</translation>
    </message>
    <message>
        <source>quivvoPad keeps the session awake</source>
        <translation>quivvoPad garde la session éveillée</translation>
    </message>
    <message>
        <source>quivvoPad: %1</source>
        <translation>quivvoPad : %1</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 minute</source>
        <translation>quivvoPad ne garde plus la session éveillée : vous êtes absent depuis 1 minute</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 minutes</source>
        <translation>quivvoPad ne garde plus la session éveillée : vous êtes absent depuis %1 minutes</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for 1 hour</source>
        <translation>quivvoPad ne garde plus la session éveillée : vous êtes absent depuis 1 heure</translation>
    </message>
    <message>
        <source>quivvoPad stopped keeping the session awake: you have been away for %1 hours</source>
        <translation>quivvoPad ne garde plus la session éveillée : vous êtes absent depuis %1 heures</translation>
    </message>
</context>
</TS>
